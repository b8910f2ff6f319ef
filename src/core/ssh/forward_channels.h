/*
 * Declares the id-keyed set of channel pipes, which reports output and endings through two
 * callbacks and shares a budget with its creator.
 */
#pragma once

#include "core/ssh/channel_budget.h"
#include "core/ssh/channel_pipe.h"

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

// The direct-tcpip channels that tunnels opened on this connection, by id.
class ForwardChannels
{
public:
    using Data = std::function<void(quint64 id, QByteArray data)>;
    using Closed = std::function<void(quint64 id)>;

    ForwardChannels(ChannelBudget &budget, Data data, Closed closed);

    quint64 add(ssh_channel channel);
    void write(quint64 id, const QByteArray &data);
    void close(quint64 id);
    void advance();
    bool busy() const { return !m_channels.empty(); }
    void clear() { m_channels.clear(); }

private:
    // Borrowed, so the budget must outlive this object.
    ChannelBudget &m_budget;
    Data m_data;
    Closed m_closed;
    std::map<quint64, std::unique_ptr<ChannelPipe>> m_channels;
    // Counts up and is not reused, so a late write() or close() for an ended channel cannot hit a
    // newer one.
    quint64 m_nextId = 1;
};
