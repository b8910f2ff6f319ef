#pragma once

#include "base/result.h"

#include <QString>

#include <functional>

// The server monitor's reads. The info timer runs each at its pace.
class MonitorProbes
{
public:
    virtual ~MonitorProbes() = default;
    // A new connection: whatever an earlier one still had under way is forgotten.
    virtual void restart() = 0;
    virtual void network() = 0;
    virtual void cpu() = 0;
    virtual void memory() = 0;
    virtual void disk() = 0;
    virtual void processes() = 0;
    virtual void uptime() = 0;
    // kill -9 of the process; the result is its output, or why the kill did not happen.
    virtual void killProcess(qint64 pid, std::function<void(Result<QString>)> done) = 0;
};
