#include "ssh_test_context.h"
#include "ui_beat.h"

#include "core/ssh/step_deadline.h"
#include "support/is_ok.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A beat missed at most: the loop never stood still for two beats, with a little room for timer jitter.
constexpr qint64 kLongestGapMs = 2 * UiBeat::kBeatMs + 25;
// The worker ends well within a step's deadline once it has been let go.
constexpr int kWorkerEndMs = 16000;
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

    // Destroys the client the way a closing tab does and watches the UI thread while its worker finishes.
    void closeWithoutBlocking()
    {
        const QPointer<QThread> thread = client->workerThread();
        UiBeat beat;
        QElapsedTimer elapsed;
        elapsed.start();
        client.reset();
        EXPECT_TRUE(SshTestContext::waitFor([&] { return thread.isNull(); }, kWorkerEndMs));
        EXPECT_LT(elapsed.elapsed(), kWorkerEndMs);
        EXPECT_LE(beat.longestGapMs(), kLongestGapMs);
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
    closeWithoutBlocking();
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
    closeWithoutBlocking();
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
    closeWithoutBlocking();
}

} // namespace
