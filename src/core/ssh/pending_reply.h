#pragma once

#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

// An answer the worker thread waits for while the UI thread asks the user. The wait gives up as soon as the
// attempt is abandoned, so closing a tab never hangs on an open dialog.
class PendingReply
{
public:
    void deliver(QVariant value);
    std::optional<QVariant> wait(const std::atomic_bool &abandoned);

private:
    std::mutex m_mutex;
    std::condition_variable m_delivered;
    std::optional<QVariant> m_value;
};
