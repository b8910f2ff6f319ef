#include "ssh_test_context.h"

#include "support/is_ok.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

void handOver(const QString &path)
{
    const passwd *user = ::getpwnam(SshTestContext::loginUser().toUtf8().constData());
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid), 0);
}

class SftpSaveTest : public ::testing::Test
{
protected:
    // A server whose SFTP refuses the requests named.
    void connect(const QString &denied)
    {
        sshd.setSftpCommand(QStringLiteral("/usr/lib/openssh/sftp-server -P ") + denied);
        ASSERT_TRUE(isOk(sshd.start()));
        client = context.connection();
        ASSERT_FALSE(SshTestContext::open(*client, SshTestContext::hopTo(sshd)));
        std::optional<Status> sftp;
        client->openSftp([&](Status status) { sftp = status; });
        ASSERT_TRUE(SshTestContext::waitFor([&] { return sftp.has_value(); }));
        ASSERT_TRUE(isOk(*sftp));
        handOver(server.path());
    }

    Result<SftpSave::Way> save(const QString &target, const QByteArray &content)
    {
        const QString copy = QDir(local.path()).filePath(QStringLiteral("copy"));
        writeFile(copy, content);
        std::optional<Result<SftpSave::Way>> saved;
        client->saveFile(copy, target, [&](Result<SftpSave::Way> outcome) { saved = std::move(outcome); });
        if (!SshTestContext::waitFor([&] { return saved.has_value(); }))
            return Result<SftpSave::Way>::failure(QStringLiteral("no answer"));
        return *saved;
    }

    QString onServer(const char *name) const { return QDir(server.path()).filePath(QString::fromLatin1(name)); }

    void TearDown() override
    {
        if (client)
            SshTestContext::expectClosesWithoutBlocking(client);
    }

    SshTestContext context;
    SshdFixture sshd;
    std::unique_ptr<SshConnection> client;
    QTemporaryDir server;
    QTemporaryDir local;
};

// Without an atomic rename the old file is removed first; a plain rename that then fails leaves the new
// content in its temporary file, named in the failure.
TEST_F(SftpSaveTest, AReplaceThatRemovedTheFileButCouldNotRenameKeepsTheNewContent)
{
    connect(QStringLiteral("posix-rename,rename"));
    writeFile(onServer("app.conf"), "v=old\n");
    handOver(onServer("app.conf"));

    const Result<SftpSave::Way> saved = save(onServer("app.conf"), "v=new\n");
    ASSERT_FALSE(saved.ok());
    const QStringList left = QDir(server.path()).entryList(QDir::Files);
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    EXPECT_TRUE(left.first().startsWith(QStringLiteral("app.conf.")) && left.first().endsWith(QStringLiteral(".tmp")));
    EXPECT_EQ(SshTestContext::readFile(QDir(server.path()).filePath(left.first())), QByteArray("v=new\n"));
    EXPECT_TRUE(saved.error().contains(left.first())) << saved.error().toStdString();
}

// A link the server does not resolve stays a link: its target is written in place.
TEST_F(SftpSaveTest, ALinkTheServerDoesNotResolveIsWrittenThrough)
{
    connect(QStringLiteral("realpath"));
    writeFile(onServer("x.conf"), "listen 80;\n");
    handOver(onServer("x.conf"));
    ASSERT_EQ(::symlink("x.conf", QFile::encodeName(onServer("enabled.conf")).constData()), 0);
    handOver(onServer("enabled.conf"));

    const Result<SftpSave::Way> saved = save(onServer("enabled.conf"), "listen 8080;\n");
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    EXPECT_EQ(saved.value(), SftpSave::Way::InPlace);
    EXPECT_TRUE(QFileInfo(onServer("enabled.conf")).isSymLink());
    EXPECT_EQ(SshTestContext::readFile(onServer("x.conf")), QByteArray("listen 8080;\n"));
}

} // namespace
