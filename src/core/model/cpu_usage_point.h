#pragma once

#include <QtGlobal>

// One point of a CPU series: when this machine read the sample (seconds since the epoch) and the usage then.
struct CpuUsagePoint
{
    qint64 timestamp = 0;
    double usage = 0;

    bool operator==(const CpuUsagePoint &) const = default;
};
