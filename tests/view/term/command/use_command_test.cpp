/*
 * Follows a stored command from the dialog that fills in its parameters to the bytes a session
 * receives. The tests open their sessions first, put a command into the shared CommandLogic, show
 * the dialog, then type and click as a user would. The result is read from the capture files or,
 * for a session that was never connected, from the terminal's output callback.
 */
#include "command_send_fixture.h"
#include "command_views.h"

#include "core/common/locator.h"
#include "core/logic/command/command_params.h"
#include "core/term/terminal_emulator.h"
#include "view/desktop/term/command/command_code_editor.h"
#include "view/desktop/term/command/command_logic.h"
#include "view/desktop/term/command/use_command.h"
#include "view/desktop/term/term_logic.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QByteArray kStart("\x1b[200~");
const QByteArray kEnd("\x1b[201~");

class UseCommandTest : public CommandSendFixture
{
protected:
    void SetUp() override
    {
        CommandSendFixture::SetUp();
        command_views::registerTheme();
    }

    // Dialogs close first, while the sessions they can send to still exist.
    void TearDown() override
    {
        command_views::closeAll();
        CommandSendFixture::TearDown();
    }

    // The dialog takes no argument, so the command has to be set in CommandLogic before it is
    // shown. The result is null when no visible dialog holds a UseCommand, which callers check
    // before using it.
    static UseCommand *open(const QString &code)
    {
        auto command = std::make_shared<CommandModel>();
        command->id = QStringLiteral("c1");
        command->name = QStringLiteral("c1");
        command->code = code;
        command->codeParams = CommandParams::extractSpecialParams(code);
        Locator::getOrPut<CommandLogic>().useCommand.set(command);
        UseCommand::showDialog();
        return command_views::shownContent<UseCommand>();
    }
};

} // namespace

TEST_F(UseCommandTest, FieldsFillTheStoredCodeAndTheCurrentSessionGetsTheText)
{
    std::shared_ptr<TermModel> other = openCapture(TermState::kMainPane, QStringLiteral("other"), false);
    // Opening a session makes it the active one, so the order of these two calls decides which
    // gets the text.
    openCapture(TermState::kMainPane, QStringLiteral("current"), false);
    UseCommand *window = open(QStringLiteral("echo {[$名]} {[$b]} {[$名]}\r\n"));
    ASSERT_NE(window, nullptr);
    // There is one field for each placeholder, not for each name: the repeated name gets a field
    // of its own.
    ASSERT_EQ(window->fields().size(), 3);
    EXPECT_TRUE(window->paramsLabel()->isVisible());
    EXPECT_EQ(window->fields().at(0)->placeholderText(), QStringLiteral("名"));
    EXPECT_EQ(window->codeEditor()->text(), QStringLiteral("echo {[$名]} {[$b]} {[$名]}\r\n"));

    QTest::keyClicks(window->fields().at(2), QStringLiteral("z"));
    // The third field repeats the first name: the first field, still empty, removes every
    // occurrence, and so does the empty second one.
    EXPECT_EQ(window->codeEditor()->text(), QStringLiteral("echo   \r\n"));
    // The shown text has no placeholders left by now, so x can land in both places only because
    // each edit fills the stored code again. The first field serves both occurrences of its name,
    // and the z in the third never shows.
    QTest::keyClicks(window->fields().at(0), QStringLiteral("x"));
    QTest::keyClicks(window->fields().at(1), QStringLiteral("y"));
    EXPECT_EQ(window->codeEditor()->text(), QStringLiteral("echo x y x\r\n"));
    window->fields().at(1)->clear();
    EXPECT_EQ(window->codeEditor()->text(), QStringLiteral("echo x  x\r\n"));

    // Closing may also delete the window, so the wait below accepts a null guard as well as a
    // hidden window.
    QPointer<UseCommand> guard(window);
    // The user goes on typing in the terminal the command went to.
    QSignalSpy keysWanted(&Locator::get<TermLogic>(), &TermLogic::keysWanted);
    window->sendCurrentButton()->click();
    // The CR of the stored CRLF is dropped and the Enter is added at the end: "\r\n" becomes
    // "\n\r".
    const QByteArray sent("echo x  x\n\r");
    EXPECT_EQ(captured(QStringLiteral("current"), sent.size()), sent);
    // The capture file exists but is empty, so staying at 0 bytes shows that the inactive session
    // got nothing.
    EXPECT_TRUE(staysAt(QStringLiteral("other"), 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }));
    ASSERT_EQ(keysWanted.size(), 1);
    EXPECT_EQ(keysWanted.first().first().toInt(), TermState::kMainPane);
}

TEST_F(UseCommandTest, SendToAllReachesBothPanesEachInItsOwnPasteMode)
{
    openCapture(TermState::kMainPane, QStringLiteral("main"), true);
    openCapture(TermState::kSplitPane, QStringLiteral("split"), false);
    UseCommand *window = open(QStringLiteral("ls {[$dir]}"));
    ASSERT_NE(window, nullptr);
    // Sent before any field changed: the placeholders stay.
    window->sendAllButton()->click();
    const QByteArray bracketed = kStart + "ls {[$dir]}" + kEnd + "\r";
    EXPECT_EQ(captured(QStringLiteral("main"), bracketed.size()), bracketed);
    // The 12 bytes are 11 of text and one Enter, with no paste markers, as this pane has bracketed
    // paste off.
    EXPECT_EQ(captured(QStringLiteral("split"), 12), QByteArray("ls {[$dir]}\r"));
    EXPECT_EQ(command_views::shownContent<UseCommand>(), nullptr);
}

TEST_F(UseCommandTest, WithoutAConnectedSessionNothingIsSentAndTheWindowCloses)
{
    QByteArray emitted;
    auto model = std::make_shared<TermModel>(std::make_unique<TerminalEmulator>(80, 24, 100), std::make_shared<HostModel>(),
                                             QStringLiteral("idle"), nullptr);
    // The first round has no session at all; the second has an active one that was never
    // connected. The window must close in both.
    for (const bool withSession : {false, true}) {
        if (withSession) {
            // Put into the map by hand, because createTerm would start a connection.
            state().mainTerms.put(QStringLiteral("idle"), model);
            state().activeMainKey.set(QStringLiteral("idle"));
        }
        UseCommand *window = open(QStringLiteral("uptime"));
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->paramsLabel()->isVisible());
        EXPECT_TRUE(window->fields().isEmpty());
        window->sendCurrentButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([] { return command_views::shownContent<UseCommand>() == nullptr; }));
    }
    // Joined only now: what was sent before is gone, not queued.
    model->terminal.setOutputCallback([&](QByteArrayView bytes) { emitted += bytes.toByteArray(); });
    QTest::qWait(100);
    EXPECT_TRUE(emitted.isEmpty());
    // TearDown calls closeTerm for each id left in the maps, so an entry made by hand is also
    // taken out by hand.
    state().mainTerms.remove(QStringLiteral("idle"));
}
