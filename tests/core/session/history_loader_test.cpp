/*
 * Checks against a real shell on a test sshd which history file is read, how many of its lines are
 * kept, and how often a failed read is retried. The cases write history files on the server
 * through exec, call getHistory() and wait for the model's history or for log lines caught by the
 * console capture. connected() has to come first, because run() works on the session it stores.
 */
#include "session_fixture.h"

#include "core/session/history_loader.h"
#include "core/ssh/ssh_connection.h"
#include "support/console_capture.h"
#include "support/is_ok.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// The fixture's home is its own, but each case starts from no history.
const QString kRemoveHistories = QStringLiteral("rm -f ~/.bash_history ~/.zsh_history ~/.ash_history");

class HistoryLoaderShellTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        // The cases delete and overwrite history files under ~, so they need a home other than the
        // account's own.
        sshd.setOwnHome(true);
        ASSERT_TRUE(isOk(sshd.start()));
    }

    // Once the read that every connection starts with has ended.
    TermModel &connected()
    {
        m_model = &openSession(storeHost(sshd, QStringLiteral("history")));
        m_model->reConnect(*this);
        EXPECT_TRUE(connects());
        // Success and failure both end this wait, since the failure prefix begins with the same
        // text. A read still under way could refill the history after a case has cleared it.
        EXPECT_TRUE(waitFor([&] {
            return std::any_of(console.lines().begin(), console.lines().end(),
                               [](const QString &line) { return line.startsWith(QStringLiteral("[历史] ")); });
        }));
        return *m_model;
    }

    // Needs connected() first. A timeout and a failed command both give false.
    bool run(const QString &command)
    {
        std::optional<Result<QByteArray>> done;
        m_model->sshClient->exec(command, [&](Result<QByteArray> output) { done = std::move(output); });
        return waitFor([&] { return done.has_value(); }) && done->ok();
    }

    // Counts over everything captured since the test began, so the number keeps growing across
    // reconnects.
    int failures() const
    {
        return int(std::count_if(console.lines().begin(), console.lines().end(),
                                 [](const QString &line) { return line.startsWith(QStringLiteral("[历史] 获取失败: ")); }));
    }

    SshdFixture sshd;
    ConsoleCapture console;

private:
    TermModel *m_model = nullptr;
};

// Which file the history comes from when several exist, and how much of a long one.
TEST_F(HistoryLoaderShellTest, ReadsTheLast100LinesOfTheFirstOfBashZshAsh)
{
    struct Case
    {
        const char *label;
        QString files;
        QStringList history;
    };
    QStringList last100;
    // Of 300 lines the last 100 are 201 to 300.
    for (int line = 201; line <= 300; ++line)
        last100 << QStringLiteral("echo %1").arg(line);
    const QList<Case> cases{
        {"all three", QStringLiteral("echo bash > ~/.bash_history; echo zsh > ~/.zsh_history; echo ash > ~/.ash_history"),
         {QStringLiteral("bash")}},
        {"zsh and ash", QStringLiteral("echo zsh > ~/.zsh_history; echo ash > ~/.ash_history"), {QStringLiteral("zsh")}},
        {"ash alone", QStringLiteral("echo ash > ~/.ash_history"), {QStringLiteral("ash")}},
        {"300 lines", QStringLiteral("for i in $(seq 1 300); do echo \"echo $i\"; done > ~/.bash_history"), last100},
    };
    TermModel &model = connected();
    ASSERT_TRUE(model.sshClient);
    for (const Case &files : cases) {
        ASSERT_TRUE(run(kRemoveHistories + QStringLiteral("; ") + files.files)) << files.label;
        // Cleared so that the wait below can't be met by what an earlier read left.
        model.history.assign({});
        model.getHistory();
        EXPECT_TRUE(waitFor([&] { return model.history.value() == files.history; }, 10000))
            << files.label << ": " << model.history.value().join('|').toStdString();
    }
}

// A history that never decodes uses up the retries of one connection; the next connection retries afresh.
TEST_F(HistoryLoaderShellTest, EachConnectionRetriesAFailedReadAgain)
{
    TermModel &model = connected();
    ASSERT_TRUE(model.sshClient);
    ASSERT_TRUE(run(QStringLiteral("printf '\\xff\\n' > ~/.bash_history")));
    model.getHistory();
    ASSERT_TRUE(waitFor([&] { return failures() == HistoryLoader::kMaxAttempts; }, 10000));

    // No getHistory() here: the new connection's opening read meets the same bad file. The count
    // is cumulative, so a second full set of attempts brings it to twice the maximum.
    model.reConnect(*this);
    ASSERT_TRUE(connects());
    EXPECT_TRUE(waitFor([&] { return failures() == 2 * HistoryLoader::kMaxAttempts; }, 10000)) << failures();
}

} // namespace
