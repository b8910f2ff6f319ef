#pragma once

// The traffic of one interface between two readings, in bytes per second.
struct NetworkRate
{
    double rxRate = 0;
    double txRate = 0;

    bool operator==(const NetworkRate &) const = default;
};
