#pragma once

#include "core/ssh/channel_budget.h"
#include "core/ssh/forward_tunnels.h"

#include <libssh/libssh.h>

#include <functional>

// A remote forward the server has agreed to: each forwarded-tcpip channel it opens for the address and port is
// joined to a new connection to a local address. A local connection that fails ends only its own channel.
class RemoteForward
{
public:
    RemoteForward(QString bindHost, quint16 boundPort, QString localHost, quint16 localPort, ChannelBudget &budget,
                  QObject *context, std::function<void()> wake, ForwardTunnels::Failed connectionFailed);

    const QString &bindHost() const { return m_bindHost; }
    quint16 boundPort() const { return m_boundPort; }
    // Whether a forwarded-tcpip channel for this address and port belongs to this forward.
    bool serves(const QString &address, int port) const { return address == m_bindHost && port == m_boundPort; }
    // Takes a channel the server opened for this forward, with its place in the budget.
    void take(ssh_channel channel);
    void advance() { m_tunnels.advance(); }
    bool awaitsAnswer() const { return m_tunnels.connecting(); }

private:
    QString m_bindHost;
    quint16 m_boundPort;
    QString m_localHost;
    quint16 m_localPort;
    QObject *m_context;
    std::function<void()> m_wake;
    ForwardTunnels m_tunnels;
};
