#pragma once

#include <QStringList>

// The server's busiest processes, one line each, as the monitor reads them.
struct TopProcesses
{
    QStringList processes;

    bool operator==(const TopProcesses &) const = default;
};
