#include "term_widget_fixture.h"

#include "core/logic/highlight/highlight_service_logic.h"
#include "core/model/term_model.h"
#include "core/session/working_directory_tracker.h"
#include "core/term/terminal_emulator.h"
#include "view/terminal/terminal_view.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TermWidgetCdTest : public TermWidgetFixture
{
protected:
    // As a person types: the Enter comes once the shell has echoed the command, since the entered row
    // is read from the screen.
    bool enters(const QString &command, const QString &shown)
    {
        QTest::keyClicks(&view(), command);
        if (!shows(command))
            return false;
        QTest::keyClick(&view(), Qt::Key_Return);
        return shows(shown);
    }
};

// The whole road as the user takes it: keys typed into the view, Enter, the shell's prompt in the
// entered row, the server's answer, and the shell's output coloured by the stored rules.
TEST_F(TermWidgetCdTest, EnteredCdMovesTheFolderAndOutputIsHighlighted)
{
    start<HighlightServiceLogic>();
    const std::shared_ptr<TermModel> model = openLive();
    ASSERT_TRUE(model);
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    ASSERT_TRUE(QFile::setPermissions(tree.path(), QFileDevice::Permissions(0x7755)));
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("src")));

    ASSERT_TRUE(enters("cd " + tree.path() + " && echo moved", QStringLiteral("moved\n")));
    EXPECT_TRUE(waitFor([&] { return model->currentDirectory.value() == tree.path(); }));
    ASSERT_TRUE(enters(QStringLiteral("cd src; echo again"), QStringLiteral("again\n")));
    EXPECT_TRUE(waitFor([&] { return model->currentDirectory.value() == tree.path() + QStringLiteral("/src"); }));
    ASSERT_TRUE(enters(QStringLiteral("echo abcd/tmp"), QStringLiteral("abcd/tmp\n")));
    EXPECT_TRUE(waitFor([&] { return !WorkingDirectoryTracker::of(*model).busy(); }));
    EXPECT_EQ(model->currentDirectory.value(), tree.path() + QStringLiteral("/src"));

    ASSERT_TRUE(runs(QStringLiteral("printf '%s:%s\\n' 10.0.0.1 22"), QStringLiteral("10.0.0.1:22\n")));
    const TerminalEmulator &term = model->terminal;
    const std::optional<int> row = rowOf(QStringLiteral("10.0.0.1:22"));
    ASSERT_TRUE(row.has_value());
    EXPECT_TRUE(waitFor([&] { return term.cell(*row, 0).fg == TermColor::rgb(0x55A9D3); }));
    EXPECT_EQ(term.cell(*row, 10).fg, TermColor::rgb(0x55A9D3));
    EXPECT_TRUE(term.cell(*row, 11).fg.isDefault());
}

// The prompts people use, set in the real shell; a cd typed after each is followed. The prompt can end
// in anything: the command starts where the first key found the cursor.
TEST_F(TermWidgetCdTest, ACdIsFollowedAfterAnyPrompt)
{
    const std::shared_ptr<TermModel> model = openLive();
    ASSERT_TRUE(model);
    struct Case
    {
        const char *name;
        QString ps1;
        QString folder;
    };
    const Case cases[] = {
        {"bash default", QStringLiteral("'\\u@\\h:\\w\\$ '"), QStringLiteral("/var")},
        {"root", QStringLiteral("'root@devbox:\\w# '"), QStringLiteral("/usr")},
        {"zsh arrow", QStringLiteral("$'\\u279c  \\W '"), QStringLiteral("/var/log")},
        {"zsh arrow in colours", QStringLiteral("$'\\[\\e[1;32m\\]\\u279c  \\[\\e[36m\\]\\W\\[\\e[0m\\] '"),
         QStringLiteral("/etc")},
        {"=>", QStringLiteral("'=> \\W '"), QStringLiteral("/tmp")},
        {"two lines", QStringLiteral("$'\\u250c[\\w]\\n\\u2514\\u25b6 '"), QStringLiteral("/srv")},
    };
    int set = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The echo's own line ends its command row, so the row of its output starts a line; the prompt follows.
        const QString marker = QStringLiteral("set%1").arg(++set);
        ASSERT_TRUE(enters(QStringLiteral("PS1=") + c.ps1 + QStringLiteral("; echo ") + marker, '\n' + marker + '\n'));
        // The first key marks where the command starts, so it waits for the prompt as a person does.
        ASSERT_TRUE(waitFor([&] { return model->terminal.cursor().col > 0; }));
        ASSERT_TRUE(enters(QStringLiteral("cd ") + c.folder, QStringLiteral("cd ") + c.folder));
        EXPECT_TRUE(waitFor([&] { return model->currentDirectory.value() == c.folder; }))
            << model->currentDirectory.value().toStdString();
    }
}

// Each session of the pane keeps where its own command started: a line begun in one tab and ended after
// another tab's cd is still followed.
TEST_F(TermWidgetCdTest, EachTabOfThePaneKeepsItsOwnTypedLine)
{
    const std::shared_ptr<TermModel> first = openLive();
    ASSERT_TRUE(first);
    const QString firstKey = state().activeMainKey.value();
    QTest::keyClicks(&view(), QStringLiteral("cd /v"));
    ASSERT_TRUE(shows(QStringLiteral("cd /v")));

    const std::shared_ptr<TermModel> second = openLive();
    ASSERT_TRUE(second);
    ASSERT_NE(state().activeMainKey.value(), firstKey);
    ASSERT_TRUE(enters(QStringLiteral("cd /tmp"), QStringLiteral("cd /tmp")));
    EXPECT_TRUE(waitFor([&] { return second->currentDirectory.value() == QStringLiteral("/tmp"); }));

    state().activeMainKey.set(firstKey);
    QTest::keyClicks(&view(), QStringLiteral("ar"));
    ASSERT_TRUE(shows(QStringLiteral("cd /var")));
    QTest::keyClick(&view(), Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return first->currentDirectory.value() == QStringLiteral("/var"); }))
        << first->currentDirectory.value().toStdString();
}

} // namespace
