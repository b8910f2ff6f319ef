/*
 * Sends one text from the dialog to two captured panes and compares the exact bytes each receives.
 * The main pane is opened with bracketed paste on, the split pane without, so the same input must
 * arrive in two forms.
 */
#include "command/command_send_fixture.h"
#include "command/command_views.h"

#include "view/desktop/term/all_code_send.h"
#include "view/desktop/term/command/command_code_editor.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class AllCodeSendTest : public CommandSendFixture
{
protected:
    void SetUp() override
    {
        CommandSendFixture::SetUp();
        command_views::registerTheme();
    }

    void TearDown() override
    {
        // Dialogs are closed before the base fixture takes down what they use.
        command_views::closeAll();
        CommandSendFixture::TearDown();
    }
};

} // namespace

TEST_F(AllCodeSendTest, EverySessionGetsTheTextAndTheFieldEmptiesWhileTheDialogStays)
{
    AllCodeSend::showDialog();
    AllCodeSend *dialog = command_views::shownContent<AllCodeSend>();
    ASSERT_NE(dialog, nullptr);
    // With no session, sending only empties the field.
    dialog->codeField()->setText(QStringLiteral("nowhere"));
    dialog->sendButton()->click();
    EXPECT_TRUE(dialog->codeField()->text().isEmpty());

    openCapture(TermState::kMainPane, QStringLiteral("main"), true);
    openCapture(TermState::kSplitPane, QStringLiteral("split"), false);
    dialog->codeField()->setText(QStringLiteral("cd /tmp\r\npwd"));
    dialog->sendButton()->click();
    EXPECT_TRUE(dialog->codeField()->text().isEmpty());
    EXPECT_EQ(command_views::shownContent<AllCodeSend>(), dialog);
    // An empty field is a bare Enter.
    dialog->sendButton()->click();
    // The line break \r\n becomes \n, the text sits between the paste markers, and Enter follows
    // as \r after the end marker. The second, empty send adds an empty marker pair and its own \r.
    const QByteArray bracketed = QByteArray("\x1b[200~cd /tmp\npwd\x1b[201~\r") + "\x1b[200~\x1b[201~\r";
    EXPECT_EQ(captured(QStringLiteral("main"), bracketed.size()), bracketed);
    // Without markers the same two sends leave the text, its \r, and one more \r.
    const QByteArray plain("cd /tmp\npwd\r\r");
    EXPECT_EQ(captured(QStringLiteral("split"), plain.size()), plain);
}
