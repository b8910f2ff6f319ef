#pragma once

// One CPU sample of the server monitor; the monitor issue gives it its readings.
struct CpuGroup
{
    double usage = 0;

    bool operator==(const CpuGroup &) const = default;
};
