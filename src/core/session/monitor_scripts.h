#pragma once

#include <QString>

// The shell scripts the server monitor runs on the host, one exec request each.
class MonitorScripts
{
public:
    static const QString kUptime;
    static const QString kCpu;
    static const QString kMemory;
    static const QString kDisk;
    static const QString kNetwork;
    static const QString kProcesses;
};
