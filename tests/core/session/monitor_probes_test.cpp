#include "session_fixture.h"

#include "core/session/ssh_monitor_probes.h"
#include "core/ssh/ssh_connection.h"
#include "support/is_ok.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int kProbeMs = 20000;

// A monitored session on a loopback sshd; the server is this machine, so the test sees its processes.
class MonitorProbesTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        // The probes run none of this account's start-up files, which on a machine with a pyenv hook hold
        // each command on a shared lock for up to a minute.
        sshd.setOwnHome(true);
        ASSERT_TRUE(isOk(sshd.start()));
        model = &openSession(storeHost(sshd, QStringLiteral("monitored")));
        model->reConnect(*this);
        ASSERT_TRUE(connects()) << printed().join(QString()).toStdString();
        ASSERT_NE(model->monitor.probes, nullptr);
    }

    // A busy loop under a name with a blank, a quote and a backslash, so it is among the busiest processes.
    void startBusy()
    {
        const QString copy = folder.filePath(QStringLiteral("b \"q\\ z"));
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/bash"), copy));
        busy.start(copy, {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        ASSERT_TRUE(busy.waitForStarted());
    }

    void TearDown() override
    {
        if (busy.state() != QProcess::NotRunning) {
            busy.kill();
            busy.waitForFinished();
        }
    }

    SshdFixture sshd;
    TermModel *model = nullptr;
    QTemporaryDir folder;
    QProcess busy;
};

TEST_F(MonitorProbesTest, ScriptsOnARealHostGiveSaneReadings)
{
    startBusy();
    const TermMonitor &monitor = model->monitor;
    const auto busyListed = [&] {
        for (const TopProcess &process : monitor.topProcesses.value().processes) {
            if (process.pid == busy.processId())
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitFor(
        [&] {
            return monitor.cpu.value().has_value() && monitor.memory.value().usageHistory.size() >= 2
                   && monitor.fileSystem.value().getRoot().has_value() && monitor.uptimeText.value() != "-"
                   && !monitor.network.value().networkStat.isEmpty();
        },
        kProbeMs));

    for (const auto &[key, points] : monitor.cpuHistory.value()) {
        for (const CpuUsagePoint &point : points)
            EXPECT_TRUE(point.usage >= 0 && point.usage <= 100) << key.toStdString();
    }
    EXPECT_EQ(monitor.cpuHistory.value().first().first, QStringLiteral("avg"));
    const MemoryModel &memory = monitor.memory.value();
    ASSERT_TRUE(memory.total && memory.used && memory.swapTotal && memory.swapUsed);
    EXPECT_GT(*memory.total, 0);
    EXPECT_LE(*memory.used, *memory.total);
    EXPECT_LE(*memory.swapUsed, *memory.swapTotal);
    const FileSystemInfo root = *monitor.fileSystem.value().getRoot();
    EXPECT_LE(root.available, root.size);
    for (const FileSystemInfo &info : monitor.fileSystem.value().fsSize)
        EXPECT_NE(info.type, QStringLiteral("tmpfs"));
    for (const NetworkStat &stat : monitor.network.value().networkStat)
        EXPECT_TRUE(stat.interface && *stat.interface != "lo" && stat.rxBytes && stat.txBytes);

    // The probe lists the machine's eight busiest processes: a loaded machine can crowd the loop out.
    if (!waitFor(busyListed, kProbeMs))
        GTEST_SKIP() << "the busy loop was not among the busiest processes of this machine";
    for (const TopProcess &process : monitor.topProcesses.value().processes) {
        if (process.pid != busy.processId())
            continue;
        EXPECT_EQ(process.name, QStringLiteral("b \"q\\ z"));
        EXPECT_TRUE(process.decodedCmd().contains(QStringLiteral("while :; do :; done")));
        EXPECT_GT(process.cpu, 0);
    }
}

// Fields of /proc/<pid>/stat after the command name: state is 0, ppid 1, session 3, tty 4.
QStringList statFields(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    return text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
}

// The monitor's commands run beside the user's shell on the same connection, each in a session of its
// own without a terminal, and would crowd the table with the short-lived figures of their awk and ps.
// The host is this machine, where other tests' sessions run too, so a process counts as the monitor's
// by its session's leader: a child of this connection's sshd without a terminal.
TEST_F(MonitorProbesTest, TheProcessTableLeavesOutTheMonitorsOwnCommands)
{
    std::optional<Result<QByteArray>> parent;
    model->sshClient->exec(QStringLiteral("echo $PPID"), [&](Result<QByteArray> output) { parent = output; });
    ASSERT_TRUE(waitFor([&] { return parent.has_value(); }, kProbeMs));
    ASSERT_TRUE(parent->ok());
    const QString connection = QString::fromUtf8(parent->value().trimmed());
    model->terminal.textInput(QStringLiteral("exec yes > /dev/null\r"));
    const TermMonitor &monitor = model->monitor;
    int checked = 0;
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(waitFor([&] { return !monitor.topProcesses.value().processes.isEmpty(); }, kProbeMs));
        const TopProcesses seen = monitor.topProcesses.value();
        for (const TopProcess &process : seen.processes) {
            SCOPED_TRACE(process.name.toStdString() + " " + process.decodedCmd().toStdString());
            EXPECT_NE(process.exe, QStringLiteral("null"));
            EXPECT_NE(process.user, QStringLiteral("unknown"));
            const QStringList fields = statFields(process.pid);
            const QStringList leader = fields.size() > 3 ? statFields(fields[3].toLongLong()) : QStringList();
            if (leader.size() < 5)
                continue; // gone meanwhile
            ++checked;
            EXPECT_FALSE(leader[1] == connection && leader[4] == QStringLiteral("0"));
        }
        ASSERT_TRUE(waitFor([&] { return !(monitor.topProcesses.value() == seen); }, kProbeMs));
    }
    EXPECT_GT(checked, 0);
    const auto loadListed = [&] {
        for (const TopProcess &process : monitor.topProcesses.value().processes)
            if (process.name == QStringLiteral("yes"))
                return true;
        return false;
    };
    // A loaded machine can crowd the load out of the eight busiest.
    if (!waitFor(loadListed, kProbeMs))
        GTEST_SKIP() << "the load was not among the busiest processes of this machine";
}

TEST_F(MonitorProbesTest, KillEndsTheProcessAndAFailedKillSaysSo)
{
    // A sleep of the login user, started on the host.
    std::optional<Result<QByteArray>> started;
    model->sshClient->exec(QStringLiteral("nohup sleep 300 >/dev/null 2>&1 & echo $!"),
                           [&](Result<QByteArray> output) { started = output; });
    ASSERT_TRUE(waitFor([&] { return started.has_value(); }, kProbeMs));
    ASSERT_TRUE(started->ok());
    const qint64 sleepPid = started->value().trimmed().toLongLong();
    ASSERT_GT(sleepPid, 0);
    const QString proc = QStringLiteral("/proc/%1").arg(sleepPid);
    ASSERT_TRUE(QFile::exists(proc));

    std::optional<Result<QString>> killed;
    model->monitor.probes->killProcess(sleepPid, [&](Result<QString> outcome) { killed = outcome; });
    ASSERT_TRUE(waitFor([&] { return killed.has_value(); }, kProbeMs));
    EXPECT_TRUE(killed->ok()) << killed->error().toStdString();
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(proc); }, kProbeMs));

    // This test's own process belongs to another user: the host refuses, and the result says so.
    startBusy();
    std::optional<Result<QString>> refused;
    model->monitor.probes->killProcess(busy.processId(), [&](Result<QString> outcome) { refused = outcome; });
    ASSERT_TRUE(waitFor([&] { return refused.has_value(); }, kProbeMs));
    EXPECT_FALSE(refused->ok());
    EXPECT_TRUE(refused->error().contains(QStringLiteral("Operation not permitted"))) << refused->error().toStdString();
    EXPECT_EQ(busy.state(), QProcess::Running);

    EXPECT_EQ(SshMonitorProbes::killCommand(-42), QStringLiteral("kill -9 -42 2>&1; echo \"$?\""));
}

TEST_F(MonitorProbesTest, ClosingTheSessionWhileAProbeRunsDropsItsReply)
{
    bool called = false;
    model->monitor.probes->cpu();
    model->monitor.probes->killProcess(2147483647, [&](Result<QString>) { called = true; });
    model->close();
    ASSERT_FALSE(waitFor([&] { return called; }, 1500));
    EXPECT_EQ(model->monitor.monitorTimer, nullptr);
}

TEST_F(MonitorProbesTest, AReconnectLeavesOneTimerProbingTheHost)
{
    const auto execs = [&] { return int(sshd.log().count(QStringLiteral("Starting session: command"))); };
    model->reConnect(*this);
    ASSERT_TRUE(waitFor([&] { return model->status.value() == TermStatus::Connected && model->hasShell; }));
    QTest::qWait(2000);
    const int before = execs();
    QTest::qWait(6000);
    // One timer asks for at most 2.75 probes a second (network every other tick, three every third, one
    // every fourth); a probe still running skips its turn.
    const double perSecond = (execs() - before) / 6.0;
    EXPECT_LT(perSecond, 3.5) << perSecond;
    EXPECT_GT(perSecond, 0.3) << perSecond;
}

} // namespace
