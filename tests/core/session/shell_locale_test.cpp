#include "session_fixture.h"

#include "core/session/shell_locale.h"
#include "support/is_ok.h"

#include <gtest/gtest.h>

namespace {

QProcessEnvironment environmentOf(const QStringList &assignments)
{
    QProcessEnvironment environment;
    for (const QString &assignment : assignments)
        environment.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));
    return environment;
}

TEST(ShellLocale, SendsWhatOpenSshSendsAndUtf8WithoutIt)
{
    struct Case
    {
        const char *name;
        QStringList ours;
        bool speaksUtf8;
        ShellEnvironment sent;
    };
    const Case cases[] = {
        {"LANG and a category, nothing else",
         {"HOME=/home/a", "LANG=zh_CN.UTF-8", "LC_TIME=C", "LCX=1", "PATH=/bin"},
         true,
         {{"LANG", "zh_CN.UTF-8"}, {"LC_TIME", "C"}}},
        {"LC_ALL alone", {"LC_ALL=en_US.UTF-8"}, true, {{"LC_ALL", "en_US.UTF-8"}}},
        {"a code page session keeps the user's", {"LANG=zh_CN.GBK"}, false, {{"LANG", "zh_CN.GBK"}}},
        {"no locale at all, UTF-8", {"HOME=/home/a"}, true, {{"LANG", "C.UTF-8"}}},
        {"no locale at all, a code page", {}, false, {}},
        {"a UTF-8 locale is not sent to a code page session", {"LANG=zh_CN.UTF-8", "LC_TIME=C"}, false,
         {{"LC_TIME", "C"}}},
        {"a code page locale is not sent to a UTF-8 session", {"LANG=zh_CN.GBK", "LC_CTYPE=zh_CN.utf8@x"}, true,
         {{"LC_CTYPE", "zh_CN.utf8@x"}}},
        {"nothing left for a UTF-8 session", {"LANG=zh_CN.GB18030"}, true, {{"LANG", "C.UTF-8"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shellLocale(environmentOf(c.ours), c.speaksUtf8), c.sent);
    }
}

// A shell in the POSIX locale counts a Chinese character as three columns and wraps a pasted line
// in the middle of one, drawing the rest over its prompt.
class ShellLocaleSessionTest : public SessionFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(isOk(sshd.start())); }

    // The screen rows from the one that starts with the prompt to the cursor's, without blanks: a row may
    // end in the command's own space or in the blank a wide character left when it wrapped.
    static QString rowsFrom(const TerminalEmulator &term, const QString &prompt)
    {
        int row = term.cursorBufferRow();
        while (row > 0 && !term.rowText(row).startsWith(prompt))
            --row;
        QString text;
        for (; row <= term.cursorBufferRow(); ++row)
            text += term.rowText(row);
        return withoutBlanks(text);
    }

    static QString withoutBlanks(QString text) { return text.remove(QLatin1Char(' ')); }

    SshdFixture sshd;
};

TEST_F(ShellLocaleSessionTest, APastedLineOfWideCharactersWrapsWhereTheTerminalWrapsIt)
{
    const QString command = QStringLiteral("echo 你好世界 paste-test");
    // In 43 columns, after "echo " the fourth character ends one column before the margin, on it, or
    // does not fit.
    for (const QString &prompt : {QStringLiteral("wide-test@devbox-stage-01:~$ "),
                                  QStringLiteral("wide-test@devbox-stage-012:~$ "),
                                  QStringLiteral("wide-test@devbox-stage-0123:~$ ")}) {
        SCOPED_TRACE(prompt.toStdString());
        TermModel &model = openSession(storeHost(sshd, QStringLiteral("wide%1").arg(prompt.size())));
        model.terminal.resize(43, 12);
        model.reConnect(*this);
        ASSERT_TRUE(connects()) << printed().join(QString()).toStdString();
        model.terminal.textInput(QStringLiteral("PS1='%1'\r").arg(prompt));
        ASSERT_TRUE(waitFor([&] { return model.terminal.rowText(model.terminal.cursorBufferRow()) == prompt; }))
            << model.terminal.bufferText().toStdString();
        model.terminal.paste(command);
        ASSERT_TRUE(waitFor([&] { return model.terminal.bufferText().contains(QStringLiteral("paste-t")); }));
        EXPECT_TRUE(waitFor([&] { return rowsFrom(model.terminal, prompt) == withoutBlanks(prompt + command); }))
            << model.terminal.bufferText().toStdString();
        EXPECT_TRUE(typeAndSee(model, QStringLiteral("\r"), QStringLiteral("\n你好世界 paste-test\n")));
    }
}

} // namespace
