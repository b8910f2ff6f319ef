/*
 * Pumps the channels by id: write() only queues bytes, and advance() delivers output, sends what
 * is queued and drops ended channels. add() takes no place in the budget, yet removal through
 * close() or advance() gives one back, so the place must be taken beforehand.
 */
#include "core/ssh/forward_channels.h"

ForwardChannels::ForwardChannels(ChannelBudget &budget, Data data, Closed closed)
    : m_budget(budget), m_data(std::move(data)), m_closed(std::move(closed))
{
}

quint64 ForwardChannels::add(ssh_channel channel)
{
    const quint64 id = m_nextId++;
    m_channels.emplace(id, std::make_unique<ChannelPipe>(channel));
    return id;
}

void ForwardChannels::write(quint64 id, const QByteArray &data)
{
    const auto found = m_channels.find(id);
    if (found != m_channels.end())
        found->second->queue(data);
}

void ForwardChannels::close(quint64 id)
{
    // An id that is already gone gives nothing back, so no place is returned twice.
    if (m_channels.erase(id) > 0)
        m_budget.giveBack();
}

void ForwardChannels::advance()
{
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        ChannelPipe &pipe = *it->second;
        const QByteArray data = pipe.readAvailable();
        // Delivered before the end is checked, so these bytes reach the receiver ahead of
        // m_closed.
        if (!data.isEmpty())
            m_data(it->first, data);
        if (pipe.flush() && !pipe.atEnd()) {
            ++it;
            continue;
        }
        m_closed(it->first);
        m_budget.giveBack();
        it = m_channels.erase(it);
    }
}
