#include "ssh_test_context.h"

#include "support/is_ok.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr qint64 kMaxGrowth = 64 * 1024 * 1024;
constexpr int kBusyMs = 5000;

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

class SshLimitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(isOk(sshd.start()));
        client = context.connection();
        const std::optional<SshFailure> failure = SshTestContext::open(*client, SshTestContext::hopTo(sshd));
        ASSERT_FALSE(failure) << failure->reason().toStdString();
    }

    SshTestContext context;
    SshdFixture sshd;
    std::unique_ptr<SshConnection> client;
};

// The worker stops reading while the UI thread has not taken what it was sent, and reads on once it has.
TEST_F(SshLimitsTest, ShellFloodWhileTheUiThreadIsBusyKeepsMemoryBounded)
{
    qint64 received = 0;
    QObject::connect(client.get(), &SshConnection::shellOutput, [&](const QByteArray &data) { received += data.size(); });
    std::optional<Status> shell;
    client->openShell(QStringLiteral("xterm-256color"), 80, 24, [&](Status status) { shell = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return shell.has_value(); }, SshTestContext::kShellWaitMs));
    ASSERT_TRUE(isOk(*shell));
    client->writeShell("yes flood-line-flood-line-flood-line-flood-line\n");
    ASSERT_TRUE(SshTestContext::waitFor([&] { return received > 1024 * 1024; }, SshTestContext::kShellWaitMs));

    const qint64 before = residentBytes();
    QThread::msleep(kBusyMs);
    const qint64 growth = residentBytes() - before;
    EXPECT_LT(growth, kMaxGrowth) << growth;

    const qint64 afterBusy = received;
    EXPECT_TRUE(SshTestContext::waitFor([&] { return received > afterBusy + 64 * 1024 * 1024; }));
}

// What the worker read while the UI thread was busy comes in few deliveries, whole and in order.
// What `seq lines` prints on a terminal without output newline translation.
QByteArray seqOutput(int lines)
{
    QByteArray expected;
    for (int line = 1; line <= lines; ++line)
        expected += QByteArray::number(line) + '\n';
    return expected;
}

TEST_F(SshLimitsTest, ShellOutputGatheredWhileTheUiThreadIsBusyArrivesWholeAndInOrder)
{
    QByteArray received;
    // What gathered while the UI thread was busy is handed on in slices of 64 KiB; a read of the worker
    // (at most 256 KiB, as much as the channel held) is that size only by chance.
    constexpr qsizetype kSlice = 64 * 1024;
    int fullSlices = 0;
    QObject::connect(client.get(), &SshConnection::shellOutput, [&](const QByteArray &data) {
        received += data;
        fullSlices += data.size() == kSlice;
    });
    std::optional<Status> shell;
    client->openShell(QStringLiteral("xterm-256color"), 80, 24, [&](Status status) { shell = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return shell.has_value(); }, SshTestContext::kShellWaitMs));
    ASSERT_TRUE(isOk(*shell));
    constexpr int kLines = 300000;
    client->writeShell(QByteArrayLiteral("stty -onlcr; seq ") + QByteArray::number(kLines) + "; echo seq-''done\n");
    QThread::msleep(kBusyMs);
    ASSERT_TRUE(SshTestContext::waitFor([&] { return received.contains("seq-done"); }, SshTestContext::kShellWaitMs));

    EXPECT_TRUE(received.contains(seqOutput(kLines) + "seq-done"));
    EXPECT_GE(fullSlices, 8);
}

TEST_F(SshLimitsTest, AShellThatEndsWhileTheUiThreadIsBusyHandsOnAllItsOutputBeforeItsEnd)
{
    QByteArray received;
    QByteArray receivedAtEnd;
    bool ended = false;
    QObject::connect(client.get(), &SshConnection::shellOutput, [&](const QByteArray &data) { received += data; });
    QObject::connect(client.get(), &SshConnection::shellClosed, [&] {
        receivedAtEnd = received;
        ended = true;
    });
    std::optional<Status> shell;
    client->openShell(QStringLiteral("xterm-256color"), 80, 24, [&](Status status) { shell = status; });
    ASSERT_TRUE(SshTestContext::waitFor([&] { return shell.has_value(); }, SshTestContext::kShellWaitMs));
    ASSERT_TRUE(isOk(*shell));
    // More than one delivery's worth gathers while the UI thread is busy, and the shell ends behind it.
    constexpr int kLines = 300000;
    client->writeShell(QByteArrayLiteral("stty -onlcr; seq ") + QByteArray::number(kLines) + "; exit\n");
    QThread::msleep(kBusyMs);
    ASSERT_TRUE(SshTestContext::waitFor([&] { return ended; }, SshTestContext::kShellWaitMs));
    EXPECT_TRUE(receivedAtEnd.contains(seqOutput(kLines)));
}

TEST_F(SshLimitsTest, ExecFailsPastItsCapWithBoundedMemory)
{
    const qint64 before = residentBytes();
    const Result<QByteArray> flood = SshTestContext::exec(*client, QStringLiteral("head -c 1073741824 /dev/zero"));
    EXPECT_LT(residentBytes() - before, kMaxGrowth);
    ASSERT_FALSE(flood.ok());
    EXPECT_TRUE(flood.error().contains(QStringLiteral("more than 4 MiB"))) << flood.error().toStdString();

    // A caller that expects more sets its own cap.
    std::optional<Result<QByteArray>> large;
    client->exec(QStringLiteral("head -c 10485760 /dev/zero"), [&](Result<QByteArray> output) { large = output; },
                 16 * 1024 * 1024);
    ASSERT_TRUE(SshTestContext::waitFor([&] { return large.has_value(); }));
    ASSERT_TRUE(isOk(*large));
    EXPECT_EQ(large->value().size(), 10485760);
}

} // namespace
