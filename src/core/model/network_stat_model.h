#pragma once

#include <QStringList>

// Network statistics of the server, one line per interface, as the monitor reads them.
struct NetworkStatModel
{
    QStringList interfaces;

    bool operator==(const NetworkStatModel &) const = default;
};
