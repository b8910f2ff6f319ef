#include "ssh_test_context.h"

#include "core/ssh/ssh_chain.h"
#include "support/closed_port.h"
#include "support/is_ok.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kClientGone = QStringLiteral("Disconnected from");

// Two jump hosts and a target, each its own sshd; the chain's progress and outcome recorded.
class SshChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (SshdFixture *sshd : {&jump1, &jump2, &target})
            ASSERT_TRUE(isOk(sshd->start()));
        chain = std::make_unique<SshChain>(context.knownHostsPath(), context.prompts());
        QObject::connect(chain.get(), &SshChain::hopConnecting, [this](int hop) { connecting.append(hop); });
        QObject::connect(chain.get(), &SshChain::hopAuthenticated, [this](int hop) { authenticated.append(hop); });
        QObject::connect(chain.get(), &SshChain::opened, [this] { opened = true; });
        QObject::connect(chain.get(), &SshChain::failed, [this](int hop, const SshFailure &failure) {
            failedHop = hop;
            failure_ = failure;
        });
    }

    void open(std::optional<SshHop> secondJump = std::nullopt)
    {
        opened = false;
        failedHop.reset();
        chain->open({SshTestContext::hopTo(jump1), secondJump.value_or(SshTestContext::hopTo(jump2))},
                    SshTestContext::hopTo(target));
    }

    bool settled()
    {
        return SshTestContext::waitFor([this] { return opened || failedHop.has_value(); });
    }

    static bool sawClientLeave(const SshdFixture &sshd)
    {
        return SshTestContext::waitFor([&sshd] { return sshd.log().contains(kClientGone); });
    }

    SshTestContext context;
    SshdFixture jump1;
    SshdFixture jump2;
    SshdFixture target;
    std::unique_ptr<SshChain> chain;
    QList<int> connecting;
    QList<int> authenticated;
    bool opened = false;
    std::optional<int> failedHop;
    SshFailure failure_;
};

TEST_F(SshChainTest, TargetThroughTwoJumpHostsRunsShellAndExec)
{
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(opened) << failure_.reason().toStdString();
    EXPECT_EQ(connecting, (QList<int>{1, 2, SshChain::kTarget}));
    EXPECT_EQ(authenticated, (QList<int>{1, 2, SshChain::kTarget}));
    EXPECT_EQ(chain->openClients(), 3);

    SshConnection *client = chain->target();
    ASSERT_NE(client, nullptr);
    const Result<QByteArray> output = SshTestContext::exec(*client, QStringLiteral("echo $SSH_CONNECTION"));
    ASSERT_TRUE(isOk(output));
    // The target sees the connection arrive at its own port.
    EXPECT_TRUE(output.value().trimmed().endsWith(QByteArray::number(target.port())));

    QByteArray shell;
    QObject::connect(client, &SshConnection::shellOutput, [&](const QByteArray &data) { shell += data; });
    std::optional<Status> shellOpened;
    client->openShell(QStringLiteral("xterm-256color"), 80, 24, [&](Status status) { shellOpened = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return shellOpened.has_value(); }));
    ASSERT_TRUE(isOk(*shellOpened));
    client->writeShell("echo chained-'ok'\n");
    EXPECT_TRUE(SshTestContext::waitFor([&] { return shell.contains("chained-ok\r\n"); }, SshTestContext::kShellWaitMs));
}

TEST_F(SshChainTest, FailingHopClosesTheHopsBeforeIt)
{
    const ClosedPort closed;
    SshHop refusing = SshTestContext::hopTo(jump2);
    refusing.port = closed.port();
    open(refusing);
    ASSERT_TRUE(settled());
    ASSERT_EQ(failedHop, 2);
    EXPECT_TRUE(failure_.terminalText().startsWith(QStringLiteral("Connection Failed: "))) << failure_.terminalText().toStdString();
    EXPECT_EQ(chain->openClients(), 0);
    EXPECT_TRUE(sawClientLeave(jump1));
}

TEST_F(SshChainTest, AbandonWhileAHopWaitsForTheUserClosesEveryClient)
{
    {
        std::unique_ptr<SshConnection> first = context.connection();
        ASSERT_FALSE(SshTestContext::open(*first, SshTestContext::hopTo(jump1)));
    }
    const qint64 jump1Log = jump1.log().size();
    context.holdHostKeyAnswer = true;
    open();
    ASSERT_TRUE(SshTestContext::waitFor([this] { return bool(context.heldAnswer); }));
    EXPECT_EQ(context.hostKeyQuestions.last().port, jump2.port());

    chain->abandon();
    EXPECT_EQ(chain->openClients(), 0);
    EXPECT_TRUE(SshTestContext::waitFor([&] { return jump1.log().mid(jump1Log).contains(kClientGone); }));
    EXPECT_TRUE(SshTestContext::waitFor([&] { return jump2.log().contains(QStringLiteral("Connection closed")) || jump2.log().contains(kClientGone); }));

    // A late answer reaches nobody and remembers nothing.
    context.heldAnswer(true);
    QTest::qWait(100);
    EXPECT_FALSE(SshTestContext::readFile(context.knownHostsPath()).contains(QStringLiteral("]:%1 ").arg(jump2.port())));
    EXPECT_FALSE(opened);
}

TEST_F(SshChainTest, ChangedKeyOfAJumpHostIsAskedAndRefusedOrReplaced)
{
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(opened) << failure_.reason().toStdString();
    chain->abandon();
    const QString oldFingerprint = jump2.hostKeyFingerprint();
    ASSERT_TRUE(isOk(jump2.restartWithNewHostKey()));

    context.acceptHostKeys = false;
    open();
    ASSERT_TRUE(settled());
    ASSERT_EQ(failedHop, 2);
    EXPECT_EQ(failure_.kind(), SshFailure::Kind::HostKey);
    EXPECT_TRUE(failure_.reason().contains(oldFingerprint));
    EXPECT_EQ(context.hostKeyQuestions.last().port, jump2.port());
    EXPECT_EQ(context.hostKeyQuestions.last().previousFingerprints, QStringList{oldFingerprint});
    EXPECT_EQ(chain->openClients(), 0);

    context.acceptHostKeys = true;
    open();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(opened) << failure_.reason().toStdString();
}

} // namespace
