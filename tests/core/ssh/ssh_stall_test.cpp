#include "ssh_test_context.h"

#include "core/ssh/step_deadline.h"
#include "support/is_ok.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A failure is reported within its deadline and the tick that notices it.
constexpr int kFailureMs = StepDeadline::kMs + 2000;

class SshStallTest : public ::testing::Test
{
protected:
    void connect()
    {
        ASSERT_TRUE(isOk(sshd.start()));
        client = context.connection();
        const std::optional<SshFailure> failure = SshTestContext::open(*client, SshTestContext::hopTo(sshd));
        ASSERT_FALSE(failure) << failure->reason().toStdString();
    }

    Status openSftp()
    {
        std::optional<Status> opened;
        client->openSftp([&](Status status) { opened = status; });
        SshTestContext::waitFor([&] { return opened.has_value(); }, kFailureMs);
        return opened.value_or(Status::failure(QStringLiteral("no answer")));
    }

    SshTestContext context;
    SshdFixture sshd;
    std::unique_ptr<SshConnection> client;
};

TEST_F(SshStallTest, ClosingASessionWhoseServerStalledAfterLoginNeverBlocks)
{
    connect();
    std::optional<Status> shell;
    client->openShell(QStringLiteral("xterm-256color"), 80, 24, [&](Status status) { shell = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return shell.has_value(); }, SshTestContext::kShellWaitMs));
    ASSERT_TRUE(isOk(*shell));

    sshd.pause();
    // Work the server will never answer: typed bytes, a command and a second shell.
    client->writeShell("echo typed\n");
    client->exec(QStringLiteral("echo never"), [](const Result<QByteArray> &) {});
    client->openShell(QStringLiteral("xterm-256color"), 80, 24, [](Status) {});
    QThread::msleep(200);
    SshTestContext::expectClosesWithoutBlocking(client);
}

TEST_F(SshStallTest, SftpThatNeverAnswersFailsInTimeAndDoesNotHoldUpTheShell)
{
    // The subsystem starts and takes the client's packets, but never says a word.
    sshd.setSftpCommand(QStringLiteral("cat >/dev/null"));
    connect();
    QElapsedTimer elapsed;
    elapsed.start();
    std::optional<Status> sftp;
    client->openSftp([&](Status status) { sftp = status; });
    std::optional<Status> shell;
    client->openShell(QStringLiteral("xterm-256color"), 80, 24, [&](Status status) { shell = status; });

    ASSERT_TRUE(SshTestContext::waitFor([&] { return shell.has_value(); }, SshTestContext::kShellWaitMs));
    EXPECT_TRUE(isOk(*shell));
    EXPECT_FALSE(sftp.has_value()) << "the shell waited for SFTP";
    ASSERT_TRUE(SshTestContext::waitFor([&] { return sftp.has_value(); }, kFailureMs));
    EXPECT_LT(elapsed.elapsed(), kFailureMs);
    EXPECT_FALSE(sftp->ok());
    EXPECT_TRUE(sftp->error().contains(StepDeadline::timedOutText())) << sftp->error().toStdString();
    SshTestContext::expectClosesWithoutBlocking(client);
}

TEST_F(SshStallTest, ListingOfAServerStoppedMidwayFailsInTime)
{
    QTemporaryDir folder;
    SshTestContext::shareWithLoginUser(folder.path());
    // Enough entries for a few hundred replies, so the listing is still under way when the server stops.
    for (int i = 0; i < 30000; ++i) {
        const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("entry-with-a-longish-name-%1").arg(i)));
        ::close(::open(path.constData(), O_CREAT | O_WRONLY, 0644));
    }
    connect();
    ASSERT_TRUE(isOk(openSftp()));

    std::optional<Result<QList<SftpEntry>>> listing;
    QElapsedTimer elapsed;
    elapsed.start();
    client->listFolder(folder.path(), [&](Result<QList<SftpEntry>> entries) { listing = std::move(entries); });
    // A moment for the first replies, then the server stops between two of them.
    QTest::qWait(20);
    sshd.pause();

    ASSERT_TRUE(SshTestContext::waitFor([&] { return listing.has_value(); }, kFailureMs));
    EXPECT_LT(elapsed.elapsed(), kFailureMs);
    ASSERT_FALSE(listing->ok()) << "the listing ended before the server was stopped";
    EXPECT_TRUE(listing->error().contains(folder.path()) && listing->error().contains(StepDeadline::timedOutText()))
        << listing->error().toStdString();
    SshTestContext::expectClosesWithoutBlocking(client);
}

// The server's SFTP ends while a save waits for its answer: the save fails, and what its failure asks next is
// refused rather than sent down the channel that is gone.
TEST_F(SshStallTest, ASaveWhoseSftpChannelEndsFailsAndTheNextRequestsAreRefused)
{
    // The real server answers the start; the channel ends once the first request reaches it.
    sshd.setSftpCommand(QStringLiteral("{ head -c 9; head -c 1 >/dev/null; } | /usr/lib/openssh/sftp-server"));
    connect();
    ASSERT_TRUE(isOk(openSftp()));
    QTemporaryDir local;
    QFile copy(local.filePath(QStringLiteral("copy.txt")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly) && copy.write("text\n") == 5);
    copy.close();

    std::optional<Result<SftpSave::Way>> saved;
    client->saveFile(copy.fileName(), QStringLiteral("/tmp/never-written.txt"),
                     [&](Result<SftpSave::Way> outcome) { saved = std::move(outcome); });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return saved.has_value(); }, kFailureMs));
    EXPECT_FALSE(saved->ok());
    std::optional<Result<QList<SftpEntry>>> listing;
    client->listFolder(QStringLiteral("/tmp"), [&](Result<QList<SftpEntry>> entries) { listing = std::move(entries); });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return listing.has_value(); }, kFailureMs));
    EXPECT_FALSE(listing->ok());
    SshTestContext::expectClosesWithoutBlocking(client);
}

} // namespace
