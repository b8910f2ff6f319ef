#include "ssh_test_context.h"

#include "support/is_ok.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

const QString kSshd = QStringLiteral("/usr/sbin/sshd");
const QString kConfigName = QStringLiteral("sshd_config");
const QString kWithoutSftpName = QStringLiteral("sshd_config_without_sftp");

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

bool acceptsConnections(quint16 port)
{
    return SshTestContext::waitFor([port] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(200);
    });
}

// A second sshd on the fixture's keys and accounts whose config lacks the SFTP subsystem.
TEST(SftpRefusedTest, ServerWithoutTheSubsystemRefusesSftpButNotTheShell)
{
    SshTestContext context;
    SshdFixture sshd;
    ASSERT_TRUE(isOk(sshd.start()));
    const QString folder = QFileInfo(sshd.logPath()).path();
    QString config = SshTestContext::readFile(folder + '/' + kConfigName);
    const quint16 port = freePort();
    ASSERT_NE(port, 0);
    config.remove(QRegularExpression(QStringLiteral("^Subsystem .*$"), QRegularExpression::MultilineOption));
    config.replace(QRegularExpression(QStringLiteral("^Port .*$"), QRegularExpression::MultilineOption), QStringLiteral("Port %1").arg(port));
    config.replace(QRegularExpression(QStringLiteral("^PidFile .*$"), QRegularExpression::MultilineOption), QStringLiteral("PidFile %1/without_sftp.pid").arg(folder));
    QFile file(folder + '/' + kWithoutSftpName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(config.toUtf8()) > 0);
    file.close();
    QProcess server;
    server.start(kSshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), file.fileName()});
    ASSERT_TRUE(server.waitForStarted());
    ASSERT_TRUE(acceptsConnections(port)) << server.readAllStandardError().toStdString();

    std::unique_ptr<SshConnection> client = context.connection();
    SshHop hop = SshTestContext::hopTo(sshd);
    hop.port = port;
    ASSERT_FALSE(SshTestContext::open(*client, hop));
    std::optional<Status> shell;
    client->openShell(QStringLiteral("xterm-256color"), 80, 24, [&](Status status) { shell = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return shell.has_value(); }));
    EXPECT_TRUE(isOk(*shell));

    std::optional<Status> sftp;
    client->openSftp([&](Status status) { sftp = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return sftp.has_value(); }));
    EXPECT_FALSE(sftp->ok());
    EXPECT_TRUE(sftp->error().contains(QStringLiteral("refused SFTP")));
    server.terminate();
    server.waitForFinished();
}

} // namespace
