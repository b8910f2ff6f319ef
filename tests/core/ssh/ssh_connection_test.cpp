#include "ssh_test_context.h"

#include "support/is_ok.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// A connected client with its shell output collected.
class SshConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(isOk(sshd.start()));
        client = context.connection();
        QObject::connect(client.get(), &SshConnection::shellOutput, [this](const QByteArray &data) { shell += data; });
        const std::optional<SshFailure> failure = SshTestContext::open(*client, SshTestContext::hopTo(sshd));
        ASSERT_FALSE(failure) << failure->reason().toStdString();
    }

    void openShell(int columns, int rows)
    {
        std::optional<Status> opened;
        client->openShell(QStringLiteral("xterm-256color"), columns, rows, [&](Status status) { opened = status; });
        ASSERT_TRUE(SshTestContext::waitFor([&] { return opened.has_value(); }));
        ASSERT_TRUE(isOk(*opened));
    }

    // Types a command and waits for the line that the marker ends; what the shell printed before it, from the
    // command's own output on.
    QByteArray runInShell(const QByteArray &command)
    {
        const QByteArray marker = "done-" + QByteArray::number(++m_markers);
        shell.clear();
        client->writeShell(command + "; echo " + marker.left(4) + "'" + marker.mid(4) + "'\n");
        const bool seen =
            SshTestContext::waitFor([&] { return shell.contains(marker + "\r\n"); }, SshTestContext::kShellWaitMs);
        return seen ? shell : QByteArray("timed out: ") + shell;
    }

    SshTestContext context;
    SshdFixture sshd;
    std::unique_ptr<SshConnection> client;
    QByteArray shell;

private:
    int m_markers = 0;
};

TEST_F(SshConnectionTest, ShellSeesItsPtyTypeAndSizeAndFollowsAResize)
{
    openShell(100, 30);
    EXPECT_TRUE(runInShell("echo $TERM; stty size").contains("xterm-256color\r\n30 100\r\n"));

    client->resizeShell(132, 43);
    EXPECT_TRUE(runInShell("stty size").contains("43 132\r\n"));
}

TEST_F(SshConnectionTest, ExecReturnsStandardOutputOnly)
{
    const Result<QByteArray> output = SshTestContext::exec(*client, QStringLiteral("printf 'a\\nb'; echo noise >&2"));
    ASSERT_TRUE(isOk(output));
    EXPECT_EQ(output.value(), QByteArray("a\nb"));
}

// The owner of a closed connection may be gone before the connection is; its answers must not reach it.
TEST_F(SshConnectionTest, AnExecUnderWayWhenTheConnectionClosesNeverAnswers)
{
    bool answered = false;
    client->exec(QStringLiteral("sleep 1; echo late"), [&answered](const Result<QByteArray> &) { answered = true; });
    client->close();
    EXPECT_FALSE(SshTestContext::waitFor([&] { return answered; }, 3000));
}

// More commands than a connection may hold channels: they wait their turn instead of being refused
// (sshd allows ten sessions per connection), and each gets its own output.
TEST_F(SshConnectionTest, ManyExecsAtOnceAllComplete)
{
    openShell(80, 24);
    // sshd sets up each session channel for a couple of seconds here (PAM), one after the other.
    constexpr int kCommands = 12;
    std::vector<std::optional<Result<QByteArray>>> outputs(kCommands);
    for (int i = 0; i < kCommands; ++i)
        client->exec(QStringLiteral("echo %1").arg(i), [&outputs, i](Result<QByteArray> output) {
            outputs[std::size_t(i)] = std::move(output);
        });
    ASSERT_TRUE(SshTestContext::waitFor([&] {
        return std::all_of(outputs.begin(), outputs.end(), [](const auto &output) { return output.has_value(); });
    }, 90000));
    for (int i = 0; i < kCommands; ++i) {
        ASSERT_TRUE(isOk(*outputs[std::size_t(i)])) << i;
        EXPECT_EQ(outputs[std::size_t(i)]->value(), QByteArray::number(i) + '\n');
    }
    EXPECT_TRUE(runInShell("echo shell").contains("shell\r\n"));
}

TEST_F(SshConnectionTest, SftpListsAFolderAndReadsAFile)
{
    QTemporaryDir folder;
    SshTestContext::shareWithLoginUser(folder.path());
    QFile file(folder.filePath(QStringLiteral("data.bin")));
    QByteArray content;
    for (int i = 0; i < 300000; ++i)
        content.append(char(i * 7 % 251));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("inner")));

    std::optional<Status> opened;
    client->openSftp([&](Status status) { opened = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return opened.has_value(); }));
    ASSERT_TRUE(isOk(*opened));

    std::optional<Result<QList<SftpEntry>>> listing;
    client->listFolder(folder.path(), [&](Result<QList<SftpEntry>> entries) { listing = std::move(entries); });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return listing.has_value(); }));
    ASSERT_TRUE(isOk(*listing));
    QMap<QString, SftpEntry> byName;
    for (const SftpEntry &entry : listing->value())
        byName.insert(entry.name, entry);
    ASSERT_TRUE(byName.contains(QStringLiteral("data.bin")) && byName.contains(QStringLiteral("inner")));
    EXPECT_EQ(byName.value(QStringLiteral("data.bin")).size, quint64(content.size()));
    EXPECT_FALSE(byName.value(QStringLiteral("data.bin")).isFolder);
    EXPECT_TRUE(byName.value(QStringLiteral("inner")).isFolder);

    QByteArray read;
    std::optional<Status> finished;
    client->readFile(file.fileName(), [&](const QByteArray &chunk) { read += chunk; }, [&](Status status) { finished = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return finished.has_value(); }));
    ASSERT_TRUE(isOk(*finished));
    EXPECT_EQ(read, content);

    std::optional<Status> missing;
    client->readFile(folder.filePath(QStringLiteral("absent")), [](const QByteArray &) {}, [&](Status status) { missing = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return missing.has_value(); }));
    EXPECT_FALSE(missing->ok());
}

// Both copies run on the worker; what the UI thread sees is the progress, which ends at the whole size.
TEST_F(SshConnectionTest, UploadAndDownloadCopyAFileBothWaysAndACancelledOneFails)
{
    QTemporaryDir folder;
    SshTestContext::shareWithLoginUser(folder.path());
    // The login user writes the uploaded file here.
    QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFile::WriteGroup | QFile::WriteOther);
    QByteArray content;
    for (int i = 0; i < 3 * 1024 * 1024 + 123; ++i)
        content.append(char(i * 13 % 253));
    const QString local = folder.filePath(QStringLiteral("local.bin"));
    QFile source(local);
    ASSERT_TRUE(source.open(QIODevice::WriteOnly) && source.write(content) == content.size());
    source.close();
    std::optional<Status> opened;
    client->openSftp([&](Status status) { opened = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return opened.has_value(); }));
    ASSERT_TRUE(isOk(*opened));

    const auto copy = [&](bool up, const QString &from, const QString &to, std::shared_ptr<std::atomic_bool> cancel) {
        QList<qint64> progress;
        std::optional<Status> finished;
        const auto report = [&](qint64 bytes) { progress.append(bytes); };
        const auto done = [&](Status status) { finished = status; };
        if (up)
            client->upload(from, to, report, done, cancel);
        else
            client->download(from, to, report, done, cancel);
        EXPECT_TRUE(SshTestContext::waitFor([&] { return finished.has_value(); }));
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        return std::make_pair(finished.value_or(Status::failure(QStringLiteral("no answer"))), progress);
    };
    const QString remote = folder.filePath(QStringLiteral("remote.bin"));
    const auto [uploaded, upProgress] = copy(true, local, remote, nullptr);
    ASSERT_TRUE(isOk(uploaded));
    EXPECT_EQ(QFileInfo(remote).size(), content.size());
    EXPECT_EQ(upProgress.value(upProgress.size() - 1), content.size());

    const QString back = folder.filePath(QStringLiteral("back.bin"));
    const auto [downloaded, downProgress] = copy(false, remote, back, nullptr);
    ASSERT_TRUE(isOk(downloaded));
    QFile result(back);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), content);
    EXPECT_EQ(downProgress.value(downProgress.size() - 1), content.size());

    const auto cancel = std::make_shared<std::atomic_bool>(true);
    for (const bool up : {true, false}) {
        const auto [cancelled, progress] = copy(up, up ? local : remote, folder.filePath(QStringLiteral("cancelled.bin")), cancel);
        EXPECT_FALSE(cancelled.ok()) << up;
        EXPECT_TRUE(cancelled.error().contains(QStringLiteral("cancelled"))) << cancelled.error().toStdString();
    }
}

// The shell answers while a large file is still coming over the same connection.
TEST_F(SshConnectionTest, ShellKeepsFlowingDuringABigSftpRead)
{
    openShell(80, 24);
    // The shell first has to be up: its start-up is slow here, and that is not what this test is about.
    ASSERT_TRUE(runInShell("echo ready").contains("ready\r\n"));
    QTemporaryDir folder;
    SshTestContext::shareWithLoginUser(folder.path());
    const QString path = folder.filePath(QStringLiteral("big.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray block(1024 * 1024, 'x');
    for (int i = 0; i < 256; ++i)
        file.write(block);
    file.close();
    std::optional<Status> opened;
    client->openSftp([&](Status status) { opened = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return opened.has_value(); }));
    ASSERT_TRUE(isOk(*opened));

    qint64 received = 0;
    std::optional<Status> finished;
    client->readFile(path, [&](const QByteArray &chunk) { received += chunk.size(); }, [&](Status status) { finished = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return received > 0; }));
    EXPECT_TRUE(runInShell("echo alive").contains("alive\r\n"));
    EXPECT_FALSE(finished.has_value()) << "the read ended before the shell was tried";
    ASSERT_TRUE(SshTestContext::waitFor([&] { return finished.has_value(); }, 120000));
    EXPECT_TRUE(isOk(*finished));
    EXPECT_EQ(received, qint64(block.size()) * 256);
}

TEST_F(SshConnectionTest, DirectTcpipReachesALocalServer)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket *peer = nullptr;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        peer = server.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, [&] { peer->write(peer->readAll().toUpper()); });
    });

    std::optional<Result<quint64>> opened;
    client->openForward(QStringLiteral("127.0.0.1"), server.serverPort(), [&](Result<quint64> id) { opened = id; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return opened.has_value(); }));
    ASSERT_TRUE(isOk(*opened));
    const quint64 id = opened->value();
    QByteArray echoed;
    bool closed = false;
    QObject::connect(client.get(), &SshConnection::forwardData, [&](quint64 from, const QByteArray &data) {
        if (from == id)
            echoed += data;
    });
    QObject::connect(client.get(), &SshConnection::forwardClosed, [&](quint64 from) { closed = closed || from == id; });

    client->writeForward(id, "hello through the tunnel");
    ASSERT_TRUE(SshTestContext::waitFor([&] { return echoed.size() >= 24; }));
    EXPECT_EQ(echoed, QByteArray("HELLO THROUGH THE TUNNEL"));

    peer->close();
    EXPECT_TRUE(SshTestContext::waitFor([&] { return closed; }));
}

TEST_F(SshConnectionTest, TcpipForwardHandsOverConnectionsToTheServersPort)
{
    std::optional<Result<quint16>> listening;
    client->listenForward(QStringLiteral("127.0.0.1"), 0, [&](Result<quint16> port) { listening = port; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return listening.has_value(); }));
    ASSERT_TRUE(isOk(*listening));
    const quint16 port = listening->value();
    ASSERT_NE(port, 0);
    std::optional<quint64> accepted;
    QByteArray received;
    QObject::connect(client.get(), &SshConnection::forwardAccepted, [&](quint64 id, quint16 listenPort) {
        EXPECT_EQ(listenPort, port);
        accepted = id;
    });
    QObject::connect(client.get(), &SshConnection::forwardData, [&](quint64, const QByteArray &data) { received += data; });

    QTcpSocket visitor;
    visitor.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(visitor.waitForConnected(5000));
    visitor.write("ping");
    ASSERT_TRUE(SshTestContext::waitFor([&] { return accepted.has_value() && received == "ping"; }));
    client->writeForward(*accepted, "pong");
    ASSERT_TRUE(SshTestContext::waitFor([&] { return visitor.bytesAvailable() >= 4; }));
    EXPECT_EQ(visitor.readAll(), QByteArray("pong"));
}

} // namespace
