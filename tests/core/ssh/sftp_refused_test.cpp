#include "ssh_test_context.h"

#include "support/is_ok.h"

#include <gtest/gtest.h>

namespace {

TEST(SftpRefusedTest, ServerWithoutTheSubsystemRefusesSftpButNotTheShell)
{
    SshTestContext context;
    SshdFixture sshd;
    sshd.setSftpEnabled(false);
    ASSERT_TRUE(isOk(sshd.start()));

    std::unique_ptr<SshConnection> client = context.connection();
    ASSERT_FALSE(SshTestContext::open(*client, SshTestContext::hopTo(sshd)));
    std::optional<Status> shell;
    client->openShell(QStringLiteral("xterm-256color"), 80, 24, [&](Status status) { shell = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return shell.has_value(); }));
    EXPECT_TRUE(isOk(*shell));

    std::optional<Status> sftp;
    client->openSftp([&](Status status) { sftp = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return sftp.has_value(); }));
    EXPECT_FALSE(sftp->ok());
    EXPECT_TRUE(sftp->error().contains(QStringLiteral("refused SFTP")));
}

} // namespace
