/*
 * Runs the monitor's scripts over the session's SSH client and hands their output to the parsers
 * that fill the model's monitor. The six periodic probes share run(), which skips a probe still
 * under way and logs failures; killProcess goes its own way and answers through a callback.
 * Replies carry the m_alive flag that was current when they were asked for, and restart() or
 * destruction turns that flag off.
 */
#include "ssh_monitor_probes.h"

#include "core/model/term_model.h"
#include "core/session/monitor_readings.h"
#include "core/session/monitor_scripts.h"
#include "core/ssh/ssh_connection.h"

#include <QDateTime>
#include <QDebug>

namespace {

const QString kNotConnected = QStringLiteral("the session has no open SSH connection");
const QString kUptimeFailed = QStringLiteral("获取系统运行时间异常 ");
const QString kCpuFailed = QStringLiteral("获取 CPU 信息失败: ");
const QString kDiskFailed = QStringLiteral("获取磁盘占用异常 ");
const QString kMemoryFailed = QStringLiteral("获取内存信息异常 ");
const QString kNetworkFailed = QStringLiteral("获取网络信息异常 ");
const QString kProcessesFailed = QStringLiteral("获取进程信息异常 ");
const QString kKillRefused = QStringLiteral("kill exited with status %1: %2");
const QString kKillUnknown = QStringLiteral("kill reported no exit status");

} // namespace

SshMonitorProbes::SshMonitorProbes(TermModel &model) : m_model(model) {}

SshMonitorProbes::~SshMonitorProbes()
{
    *m_alive = false;
}

QString SshMonitorProbes::killCommand(qint64 pid)
{
    // The pid is formatted from an integer, so only digits reach the shell; the status follows the output.
    return QStringLiteral("kill -9 %1 2>&1; echo \"$?\"").arg(pid);
}

// Splits at the last line break once the final one is gone: "no such process\n1\n" gives status 1
// and the message "no such process". A bare "0\n" has no break left, so the whole text is the
// status and the message is empty. A last line that is not a number is a failure too.
Result<QString> SshMonitorProbes::killOutcome(const QByteArray &output)
{
    QString text = QString::fromUtf8(output);
    if (text.endsWith('\n'))
        text.chop(1);
    const qsizetype split = text.lastIndexOf('\n');
    bool ok = false;
    const int status = text.mid(split + 1).toInt(&ok);
    const QString message = split < 0 ? QString() : text.left(split).trimmed();
    if (!ok)
        return Result<QString>::failure(kKillUnknown);
    if (status != 0)
        return Result<QString>::failure(kKillRefused.arg(status).arg(message));
    return message;
}

void SshMonitorProbes::restart()
{
    *m_alive = false;
    // A new flag is needed, because replies still on their way hold the old one and must go on
    // seeing false.
    m_alive = std::make_shared<bool>(true);
    // The dropped replies will not clear their own marks, and a mark left set would block its
    // probe for good.
    m_running.fill(false);
    m_networkClock.invalidate();
}

void SshMonitorProbes::network()
{
    run(Network, MonitorScripts::kNetwork, kNetworkFailed, [this](const QByteArray &output) {
        // The first reply after a restart has no earlier one to measure from and passes 0; later
        // ones pass the time since the reply before, such as 2500 ms as 2.5.
        const double seconds = m_networkClock.isValid() ? m_networkClock.restart() / 1000.0 : 0;
        if (!m_networkClock.isValid())
            m_networkClock.start();
        return MonitorReadings::applyNetwork(m_model.monitor, output, seconds);
    });
}

void SshMonitorProbes::cpu()
{
    run(Cpu, MonitorScripts::kCpu, kCpuFailed, [this](const QByteArray &output) {
        return MonitorReadings::applyCpu(m_model.monitor, output, QDateTime::currentMSecsSinceEpoch() / 1000);
    });
}

void SshMonitorProbes::memory()
{
    run(Memory, MonitorScripts::kMemory, kMemoryFailed,
        [this](const QByteArray &output) { return MonitorReadings::applyMemory(m_model.monitor, output); });
}

void SshMonitorProbes::disk()
{
    run(Disk, MonitorScripts::kDisk, kDiskFailed,
        [this](const QByteArray &output) { return MonitorReadings::applyDisk(m_model.monitor, output); });
}

void SshMonitorProbes::processes()
{
    run(Processes, MonitorScripts::kProcesses, kProcessesFailed,
        [this](const QByteArray &output) { return MonitorReadings::applyProcesses(m_model.monitor, output); });
}

void SshMonitorProbes::uptime()
{
    run(Uptime, MonitorScripts::kUptime, kUptimeFailed,
        [this](const QByteArray &output) { return MonitorReadings::applyUptime(m_model.monitor, output); });
}

void SshMonitorProbes::killProcess(qint64 pid, std::function<void(Result<QString>)> done)
{
    // Without an open connection done is called at once, before this method returns.
    if (!m_model.sshClient || !m_model.sshClient->isOpen()) {
        done(Result<QString>::failure(kNotConnected));
        return;
    }
    m_model.sshClient->exec(killCommand(pid), [alive = m_alive, done](Result<QByteArray> output) {
        // A kill whose connection was replaced in the meantime is dropped without calling done.
        if (!*alive)
            return;
        if (!output) {
            done(Result<QString>::failure(output.error()));
            return;
        }
        const Result<QString> outcome = killOutcome(output.value());
        if (outcome)
            qInfo().noquote() << outcome.value();
        done(outcome);
    });
}

void SshMonitorProbes::run(Probe probe, const QString &script, const QString &failure,
                           std::function<Status(const QByteArray &)> apply)
{
    if (m_running[probe])
        return;
    if (!m_model.sshClient || !m_model.sshClient->isOpen()) {
        qWarning().noquote() << failure + kNotConnected;
        return;
    }
    // Marked before exec, so the reply's reset comes after it however soon the reply arrives.
    m_running[probe] = true;
    m_model.sshClient->exec(script, [this, alive = m_alive, probe, failure, apply](Result<QByteArray> output) {
        // Must come first: once the flag is false, the probes object may be gone and this must not
        // be touched.
        if (!*alive)
            return;
        // Cleared on failure as well, so the next turn tries again.
        m_running[probe] = false;
        const Status applied = output ? apply(output.value()) : Status::failure(output.error());
        if (!applied)
            qWarning().noquote() << failure + applied.error();
    });
}
