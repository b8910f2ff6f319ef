#include "core/ssh/pending_reply.h"

#include <chrono>

namespace {

// How often a wait looks at the abandoned flag.
constexpr std::chrono::milliseconds kCheckInterval{20};

} // namespace

void PendingReply::deliver(QVariant value)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_value)
            return;
        m_value = std::move(value);
    }
    m_delivered.notify_all();
}

std::optional<QVariant> PendingReply::wait(const std::atomic_bool &abandoned)
{
    std::unique_lock lock(m_mutex);
    while (!m_value && !abandoned)
        m_delivered.wait_for(lock, kCheckInterval);
    // An answer that arrives after the attempt was abandoned belongs to nobody.
    if (abandoned)
        return std::nullopt;
    return m_value;
}
