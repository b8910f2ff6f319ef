#pragma once

#include <QtGlobal>

// A memory snapshot of the server, in the units the monitor reads.
struct MemoryModel
{
    qint64 total = 0;
    qint64 free = 0;
    qint64 used = 0;
    qint64 buffCache = 0;
    qint64 swapFree = 0;
    qint64 swapTotal = 0;
    qint64 swapUsed = 0;

    bool operator==(const MemoryModel &) const = default;
};
