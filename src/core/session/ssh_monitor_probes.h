#pragma once

#include "core/session/monitor_probes.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <array>
#include <memory>

class TermModel;

// The monitor's probes as scripts run on the session's SSH client. At most one run of each probe is under way:
// a turn that finds its probe still running is skipped, so a slow host never piles up channels.
class SshMonitorProbes : public MonitorProbes
{
public:
    explicit SshMonitorProbes(TermModel &model);
    ~SshMonitorProbes() override;

    static QString killCommand(qint64 pid);
    // The kill command's output with its exit status on the last line.
    static Result<QString> killOutcome(const QByteArray &output);

    void restart() override;
    void network() override;
    void cpu() override;
    void memory() override;
    void disk() override;
    void processes() override;
    void uptime() override;
    void killProcess(qint64 pid, std::function<void(Result<QString>)> done) override;

private:
    enum Probe { Network, Cpu, Memory, Disk, Processes, Uptime, ProbeCount };

    void run(Probe probe, const QString &script, const QString &failure,
             std::function<Status(const QByteArray &)> apply);

    TermModel &m_model;
    // Replaced on restart and cleared on destruction, so replies of a gone connection or probes object are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::array<bool, ProbeCount> m_running{};
    QElapsedTimer m_networkClock;
};
