#include "core/logic/term/typed_command.h"
#include "core/session/cd_command.h"
#include "core/term/terminal_emulator.h"
#include "support/term_feed.h"

#include <gtest/gtest.h>

namespace {

// The shell prints its prompt, the user types (the first key marks where), the shell echoes, Enter.
TEST(TypedCommand, TheCommandIsWhatFollowsThePromptWhateverItLooksLike)
{
    struct Case
    {
        const char *name;
        QByteArray prompt;
    };
    const Case cases[] = {
        {"bash default", "ann@devbox:~$ "},
        {"root", "root@devbox:/srv# "},
        {"zsh arrow", "\xe2\x9e\x9c  ~ "},
        {"zsh arrow in colours", "\x1b[1;32m\xe2\x9e\x9c  \x1b[36m~\x1b[0m "},
        {"=>", "=> ~ "},
        {"two lines", "\xe2\x94\x8c\xe2\x94\x80[ann@devbox ~]\r\n\xe2\x94\x94\xe2\x94\x80\xe2\x96\xb6 "},
        {"a prompt holding cd", "abcd ~ "},
        {"no blank after it", "[~]"},
        {"a prompt that fills the row", QByteArray(34, 'p') + "$ "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TerminalEmulator term(36, 6, 100);
        TermFeed shell(term);
        TypedCommand typed;
        shell("last login\r\n" + c.prompt);
        typed.keyPressed(term);
        shell("cd /var");
        typed.keyPressed(term);
        const QString command = typed.command(term);
        EXPECT_EQ(command, QStringLiteral("cd /var"));
        const QList<CdTarget> targets = CdCommand::targets(command);
        ASSERT_EQ(targets.size(), 1);
        EXPECT_EQ(targets[0].path, QStringLiteral("/var"));
    }
}

TEST(TypedCommand, AWrappedCommandIsReadWholeAndTheMarkGoesWithTheLine)
{
    TerminalEmulator term(19, 4, 100);
    TermFeed shell(term);
    TypedCommand typed;
    shell("\xe2\x9e\x9c  ~ ");
    typed.keyPressed(term);
    // A wide character that does not fit in the last column wraps first, leaving it empty.
    shell("cd /srv/\xe4\xb8\xad\xe6\x96\x87\xe7\x9b\xae\xe5\xbd\x95/a");
    EXPECT_EQ(typed.command(term), QStringLiteral("cd /srv/中文目录/a"));
    typed.reset();

    // Without a key since Enter (a paste, a recalled line) the entered row is read instead.
    shell("\r\n$ cd /tmp");
    EXPECT_EQ(typed.command(term), QStringLiteral("$ cd /tmp"));

    // Ctrl+C leaves the line: the next key marks the new prompt.
    shell("\r\n$ ");
    typed.keyPressed(term);
    shell("ls^C\r\n=> ");
    typed.reset();
    typed.keyPressed(term);
    shell("cd /opt");
    EXPECT_EQ(typed.command(term), QStringLiteral("cd /opt"));
}

TEST(TypedCommand, EnteredRowIsTheLastRowWithText)
{
    struct Case
    {
        const char *output;
        const char *row;
    };
    const Case cases[] = {
        {"first\r\n$ ls -l   \r\n\r\n", "$ ls -l"},
        {"   only\r\n", "only"},
        {"a\r\n  indented  ", "  indented"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output);
        TerminalEmulator term(20, 5, 10);
        feedBytes(term, QByteArrayView(c.output));
        EXPECT_EQ(TypedCommand::enteredRow(term), QString::fromUtf8(c.row));
    }
}

} // namespace
