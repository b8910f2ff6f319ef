#include "ssh_test_context.h"

#include "support/command_runner.h"
#include "support/is_ok.h"

#include <gtest/gtest.h>

namespace {

class HostKeyTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(isOk(sshd.start())); }

    std::optional<SshFailure> connect()
    {
        std::unique_ptr<SshConnection> client = context.connection();
        return SshTestContext::open(*client, SshTestContext::hopTo(sshd));
    }

    // What OpenSSH's own tool finds in the known_hosts file for the fixture's address and port.
    Result<QByteArray> knownEntry() const
    {
        const QString name = QStringLiteral("[%1]:%2").arg(SshdFixture::host()).arg(sshd.port());
        return CommandRunner::run(QStringLiteral("/usr/bin/ssh-keygen"),
                                  {QStringLiteral("-F"), name, QStringLiteral("-f"), context.knownHostsPath()});
    }

    SshTestContext context;
    SshdFixture sshd;
};

TEST_F(HostKeyTest, FirstContactAsksOnceAndIsRemembered)
{
    EXPECT_FALSE(connect());
    ASSERT_EQ(context.hostKeyQuestions.size(), 1);
    EXPECT_EQ(context.hostKeyQuestions.first().fingerprint, sshd.hostKeyFingerprint());
    EXPECT_EQ(context.hostKeyQuestions.first().port, sshd.port());
    EXPECT_TRUE(isOk(knownEntry()));

    EXPECT_FALSE(connect());
    EXPECT_EQ(context.hostKeyQuestions.size(), 1);
}

TEST_F(HostKeyTest, RefusedKeyFailsAndIsNotRemembered)
{
    context.acceptHostKeys = false;
    const std::optional<SshFailure> failure = connect();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), SshFailure::Kind::HostKey);
    EXPECT_TRUE(failure->terminalText().startsWith(QStringLiteral("Connection Failed: ")));
    EXPECT_FALSE(knownEntry().ok());
}

TEST_F(HostKeyTest, ChangedKeyIsRefusedWithoutAsking)
{
    ASSERT_FALSE(connect());
    ASSERT_TRUE(isOk(sshd.restartWithNewHostKey()));

    const std::optional<SshFailure> failure = connect();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), SshFailure::Kind::HostKey);
    EXPECT_TRUE(failure->reason().contains(QStringLiteral("changed")));
    EXPECT_EQ(context.hostKeyQuestions.size(), 1);
}

} // namespace
