#pragma once

#include <QString>

// Open channels of one connection. OpenSSH lets a connection hold 10 sessions (MaxSessions); staying at eight
// leaves room, and whatever finds the budget spent waits for a channel to close.
class ChannelBudget
{
public:
    static constexpr int kMaxChannels = 8;

    static QString spentText() { return QStringLiteral("all channels of the connection are in use"); }

    bool take()
    {
        if (m_used >= kMaxChannels)
            return false;
        ++m_used;
        return true;
    }
    void giveBack() { --m_used; }
    int used() const { return m_used; }

private:
    int m_used = 0;
};
