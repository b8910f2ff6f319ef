#pragma once

#include "core/ssh/shell_output_queue.h"

#include <QtGlobal>

#include <atomic>

// Shell output read by the worker and not yet delivered on the UI thread: the bytes wait in `output`, and
// `queued` counts them until they are delivered. Past kMaxQueued the worker stops reading the channel, so the
// SSH window holds the server back; the delivery that brings it under again wakes the worker when it was held.
struct ShellFlow
{
    static constexpr qint64 kMaxQueued = 4 * 1024 * 1024;

    ShellOutputQueue output;
    std::atomic<qint64> queued{0};
    std::atomic_bool held{false};
};
