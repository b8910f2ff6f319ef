#pragma once

#include <QString>

// Open channels of one connection. OpenSSH lets a connection hold 10 sessions (MaxSessions); staying at eight
// leaves room, and whatever finds the budget spent waits for a channel to close. Forwarded connections are
// not sessions and have a budget of their own, which bounds the memory their buffers may take.
class ChannelBudget
{
public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxForwardConnections = 64;

    explicit ChannelBudget(int limit = kMaxChannels) : m_limit(limit) {}

    static QString spentText() { return QStringLiteral("all channels of the connection are in use"); }

    bool take()
    {
        if (m_used >= m_limit)
            return false;
        ++m_used;
        return true;
    }
    void giveBack() { --m_used; }
    int used() const { return m_used; }

private:
    int m_limit;
    int m_used = 0;
};
