#include "session_fixture.h"

#include "../ssh/ssh_test_context.h"
#include "core/session/connection_progress.h"
#include "core/ssh/ssh_connection.h"
#include "support/is_ok.h"
#include "support/sshd_connections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

const QString kConnectionFailed = QStringLiteral("Connection Failed: ");
const QString kAuthenticationFailed = QStringLiteral("Authentication Failed: ");
// sshd logs one of these when a client has gone: it said goodbye, or it just closed the socket.
int clientsGone(const SshdFixture &sshd)
{
    const QString log = sshd.log();
    // A client that drops its socket without saying goodbye shows as a reset.
    return int(log.count(QStringLiteral("Disconnected from")) + log.count(QStringLiteral("Connection closed by"))
               + log.count(QStringLiteral("Connection reset by")));
}

// Two jump hosts and a target, each its own sshd, stored as hosts with keys of their own.
class SshRoadTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        target.setOwnHome(true);
        for (SshdFixture *sshd : {&jump1, &jump2, &target})
            ASSERT_TRUE(isOk(sshd->start()));
        storeHost(jump1, QStringLiteral("jump1"));
        storeHost(jump2, QStringLiteral("jump2"));
        chained = storeHost(target, QStringLiteral("target"));
        chained->jumpHostIds = QStringList{QStringLiteral("jump1"), QStringLiteral("jump2")};
    }

    // The lines of a chain whose hops up to `hops` got through, in the order they are written.
    QStringList chainLines(int hops) const
    {
        QStringList lines{ConnectionProgress::connecting(), ConnectionProgress::chainStart(2)};
        for (int hop = 1; hop <= hops; ++hop) {
            lines << ConnectionProgress::hopConnecting(hop, QStringLiteral("host jump%1").arg(hop), SshdFixture::host())
                  << ConnectionProgress::hopConnected(hop) << ConnectionProgress::hopAuthenticating(hop)
                  << ConnectionProgress::hopAuthenticated(hop);
        }
        return lines;
    }

    static int sessionsSeen(const SshdFixture &sshd)
    {
        return int(sshd.log().count(QStringLiteral("Accepted publickey")));
    }

    SshdFixture jump1;
    SshdFixture jump2;
    SshdFixture target;
    std::shared_ptr<HostModel> chained;
};

TEST_F(SshRoadTest, ChainOfTwoJumpHostsReachesAShellOnTheTarget)
{
    TermModel &model = openSession(chained);
    model.reConnect(*this);
    ASSERT_TRUE(connects()) << printed().join(QString()).toStdString();

    QStringList expected = chainLines(2);
    expected << ConnectionProgress::targetConnected() << ConnectionProgress::targetAuthenticated();
    EXPECT_EQ(printed(), expected);
    EXPECT_EQ(statuses(), (QList<TermStatus>{TermStatus::Connecting, TermStatus::Connected}));
    ASSERT_NE(model.sshClient, nullptr);
    EXPECT_TRUE(model.hasShell && model.hasSftp);
    // The connection log is gone from the terminal once the shell is there.
    EXPECT_FALSE(model.terminal.bufferText().contains(QStringLiteral("Connecting")));

    // The target sees the connection arrive from its jump host, and the shell answers.
    EXPECT_TRUE(typeAndSee(model, QStringLiteral("echo \"at $SSH_CONNECTION\"\r"), QStringLiteral(" %1\n").arg(target.port())))
        << model.terminal.bufferText().toStdString();
    EXPECT_FALSE(events.isEmpty());
    EXPECT_TRUE(std::all_of(events.begin(), events.end(), [](const QStringList &event) { return event.isEmpty(); }));
    // The monitor's one-time reads ran over the same client.
    EXPECT_TRUE(waitFor([&] { return model.monitor.uname.value().startsWith(QStringLiteral("Linux")); }));
    EXPECT_TRUE(waitFor([&] { return model.currentDirectory.value() != QStringLiteral("/"); }));
    EXPECT_NE(model.monitor.monitorTimer, nullptr);
}

TEST_F(SshRoadTest, EachHopFailingEndsTheAttemptAndClosesTheHopsBeforeIt)
{
    struct Case
    {
        SshdFixture *stopped;
        int hopsThrough;
    };
    // Each case stops one more server, from the far end, so the hops before it stay up.
    const QList<Case> cases{{&target, 2}, {&jump2, 1}, {&jump1, 0}};
    for (const Case &failing : cases) {
        SCOPED_TRACE(failing.hopsThrough);
        failing.stopped->stop();
        const int jump1Gone = clientsGone(jump1);
        TermModel &model = openSession(chained);
        model.reConnect(*this);
        ASSERT_TRUE(settles());
        EXPECT_EQ(model.status.value(), TermStatus::Disconnected);
        QStringList expected = chainLines(failing.hopsThrough);
        if (failing.hopsThrough < 2)
            expected << ConnectionProgress::hopConnecting(failing.hopsThrough + 1,
                                                          QStringLiteral("host jump%1").arg(failing.hopsThrough + 1),
                                                          SshdFixture::host());
        ASSERT_EQ(printed().size(), expected.size() + 1) << printed().join(QString()).toStdString();
        EXPECT_EQ(printed().mid(0, expected.size()), expected);
        EXPECT_TRUE(printed().last().startsWith(kConnectionFailed));
        EXPECT_FALSE(printed().last().endsWith(QLatin1Char('\n')));
        EXPECT_EQ(model.sshClient, nullptr);
        if (failing.hopsThrough > 0) {
            EXPECT_TRUE(waitFor([&] { return clientsGone(jump1) > jump1Gone; }));
        }
    }
}

TEST_F(SshRoadTest, JumpHostIdThatNamesNoStoredHostFailsAfterTheHopsBeforeIt)
{
    chained->jumpHostIds = QStringList{QStringLiteral("jump1"), QStringLiteral("nowhere")};
    TermModel &model = openSession(chained);
    model.reConnect(*this);
    ASSERT_TRUE(settles());
    EXPECT_EQ(model.status.value(), TermStatus::Disconnected);
    QStringList expected = chainLines(1);
    ASSERT_EQ(printed().size(), expected.size() + 1);
    EXPECT_EQ(printed().mid(0, expected.size()), expected);
    EXPECT_TRUE(printed().last().startsWith(kConnectionFailed));
    EXPECT_TRUE(printed().last().contains(QStringLiteral("nowhere")));
    EXPECT_TRUE(waitFor([&] { return clientsGone(jump1) > 0; }));
}

TEST_F(SshRoadTest, KeyTheTargetDoesNotKnowFailsTheLogin)
{
    std::shared_ptr<HostModel> host = storeHost(target, QStringLiteral("direct"));
    // jump1's client key, which only jump1 authorizes.
    host->certificateId = QStringLiteral("key-jump1");
    TermModel &model = openSession(storeHost(host));
    model.reConnect(*this);
    ASSERT_TRUE(settles());
    EXPECT_EQ(model.status.value(), TermStatus::Disconnected);
    EXPECT_EQ(printed().mid(0, 2), (QStringList{ConnectionProgress::connecting(), ConnectionProgress::targetConnected()}));
    EXPECT_TRUE(printed().last().startsWith(kAuthenticationFailed)) << printed().last().toStdString();
}

TEST_F(SshRoadTest, ServerWithoutSftpFailsTheAttemptAfterTheShellAndClosesTheClient)
{
    SshdFixture withoutSftp;
    withoutSftp.setSftpEnabled(false);
    ASSERT_TRUE(isOk(withoutSftp.start()));
    TermModel &model = openSession(storeHost(withoutSftp, QStringLiteral("nosftp")));
    model.reConnect(*this);
    ASSERT_TRUE(settles());
    EXPECT_EQ(model.status.value(), TermStatus::Disconnected);
    EXPECT_EQ(printed().at(printed().size() - 2), ConnectionProgress::targetAuthenticated());
    EXPECT_TRUE(printed().last().startsWith(kConnectionFailed));
    EXPECT_EQ(model.sshClient, nullptr);
    EXPECT_FALSE(model.hasShell);
    EXPECT_TRUE(waitFor([&] { return clientsGone(withoutSftp) > 0; }));
}

TEST_F(SshRoadTest, ReconnectReplacesTheWholeConnectionAndIgnoresCallsWhileConnecting)
{
    TermModel &model = openSession(chained);
    model.reConnect(*this);
    model.reConnect(*this);
    ASSERT_TRUE(connects());
    EXPECT_EQ(printed().count(ConnectionProgress::connecting()), 1);
    EXPECT_EQ(sessionsSeen(target), 1);

    model.reConnect(*this);
    ASSERT_TRUE(connects());
    EXPECT_EQ(sessionsSeen(target), 2);
    // Every client of the first chain went away, however each server logged its end: they serve
    // the new chain alone.
    for (const SshdFixture *sshd : {&jump1, &jump2, &target})
        EXPECT_TRUE(waitFor([&] { return SshdConnections::count(*sshd) == 1; })) << sshd->log().toStdString();
    EXPECT_TRUE(typeAndSee(model, QStringLiteral("echo one-'shell'\r"), QStringLiteral("one-shell\n")));
    EXPECT_EQ(model.terminal.bufferText().count(QStringLiteral("one-shell\n")), 1);
    // The new shell follows the terminal's size; the first road's listener went with it.
    model.terminal.resize(97, 31);
    EXPECT_TRUE(typeAndSee(model, QStringLiteral("stty size\r"), QStringLiteral("31 97\n")));
}

TEST_F(SshRoadTest, EndOfTheShellDisconnectsTheSession)
{
    TermModel &model = openSession(storeHost(target, QStringLiteral("direct")));
    model.reConnect(*this);
    ASSERT_TRUE(connects());
    model.terminal.textInput(QStringLiteral("exit\r"));
    EXPECT_TRUE(waitFor([&] { return model.status.value() == TermStatus::Disconnected; }));
}

TEST_F(SshRoadTest, HistoryIsReadFromTheServersHistoryFileWithoutRepeats)
{
    TermModel &model = openSession(storeHost(target, QStringLiteral("direct")));
    model.reConnect(*this);
    ASSERT_TRUE(connects());
    std::optional<Result<QByteArray>> written;
    model.sshClient->exec(QStringLiteral("printf 'ls\\n#1700000000\\ncd /tmp\\nls\\n  df -h  \\n' > ~/.bash_history"),
                          [&](Result<QByteArray> output) { written = std::move(output); });
    ASSERT_TRUE(waitFor([&] { return written.has_value(); }));
    ASSERT_TRUE(written->ok()) << written->error().toStdString();

    // Each command once at its last place, trimmed, without the time-stamp line.
    model.history.assign({});
    model.getHistory();
    const QStringList expected{QStringLiteral("cd /tmp"), QStringLiteral("ls"), QStringLiteral("df -h")};
    EXPECT_TRUE(waitFor([&] { return model.history.value() == expected; })) << model.history.value().join('|').toStdString();
}

} // namespace
