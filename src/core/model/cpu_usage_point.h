#pragma once

// One point of a core's usage history: the monitor tick it was read at and the usage then.
struct CpuUsagePoint
{
    int tick = 0;
    double usage = 0;

    bool operator==(const CpuUsagePoint &) const = default;
};
