#pragma once

#include "base/result.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class TransferProgress;

// Runs one packing or unpacking on a thread of its own, so the UI thread goes on painting while a folder of
// any size is read. Its progress (at most ten times a second) and its end come back to the thread that
// started it, and nothing comes back once context is gone. Setting cancel stops the work at its next piece.
class ArchiveJob
{
public:
    using Work = std::function<Result<QStringList>(TransferProgress &progress)>;
    using Done = std::function<void(Result<QStringList>)>;
    using Bytes = std::function<void(qint64)>;

    static void start(QObject *context, Work work, std::shared_ptr<std::atomic_bool> cancel, Bytes progress,
                      Done done);
    // A callback that runs on context's thread, whichever thread calls it.
    static Bytes onThreadOf(QObject *context, Bytes callback);
};
