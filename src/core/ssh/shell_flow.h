#pragma once

#include <QtGlobal>

#include <atomic>

// Shell output posted by the worker and not yet delivered on the UI thread. Past kMaxQueued the worker stops
// reading the channel, so the SSH window holds the server back; the delivery that brings it under again wakes
// the worker when it was held.
struct ShellFlow
{
    static constexpr qint64 kMaxQueued = 4 * 1024 * 1024;

    std::atomic<qint64> queued{0};
    std::atomic_bool held{false};
};
