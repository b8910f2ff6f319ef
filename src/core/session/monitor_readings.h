#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

struct TermMonitor;

// What the monitor's probes printed, read into the session's monitor fields. Each builds the new value from
// the current one and publishes it in one step; on a failure nothing changes.
class MonitorReadings
{
public:
    static constexpr int kCpuPoints = 60;

    static QString uptimeText(qint64 seconds);

    static Status applyUptime(TermMonitor &monitor, const QByteArray &output);
    // nowSeconds: this machine's clock, the one timestamp of all points of the sample.
    static Status applyCpu(TermMonitor &monitor, const QByteArray &output, qint64 nowSeconds);
    static Status applyMemory(TermMonitor &monitor, const QByteArray &output);
    static Status applyDisk(TermMonitor &monitor, const QByteArray &output);
    // secondsSincePrevious: the time that really passed since the current snapshot was read.
    static Status applyNetwork(TermMonitor &monitor, const QByteArray &output, double secondsSincePrevious);
    static Status applyProcesses(TermMonitor &monitor, const QByteArray &output);
};
