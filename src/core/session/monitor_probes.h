#pragma once

// The server monitor's reads, which the monitor issue fills. The info timer runs each at its pace.
class MonitorProbes
{
public:
    virtual ~MonitorProbes() = default;
    virtual void network() = 0;
    virtual void cpu() = 0;
    virtual void memory() = 0;
    virtual void disk() = 0;
    virtual void processes() = 0;
    virtual void uptime() = 0;
};
