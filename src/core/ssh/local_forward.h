#pragma once

#include "base/result.h"
#include "core/ssh/channel_budget.h"
#include "core/ssh/channel_opener.h"
#include "core/ssh/forward_tunnels.h"

#include <QHostAddress>
#include <QTcpServer>

#include <functional>
#include <memory>
#include <vector>

// A local forward: listens on this machine and carries each accepted connection over a direct-tcpip channel
// to an address reached from the server. Channels are opened side by side, so one the server is slow to
// answer holds up no other client; one it refuses closes only its own connection. While the budget is
// spent, further connections wait in the listener's queue.
class LocalForward
{
public:
    LocalForward(ssh_session session, ChannelBudget &budget, QString targetHost, quint16 targetPort,
                 QObject *context, std::function<void()> wake, ForwardTunnels::Failed connectionFailed);
    ~LocalForward();
    LocalForward(const LocalForward &) = delete;
    LocalForward &operator=(const LocalForward &) = delete;

    // The port listened on.
    Result<quint16> listen(const QHostAddress &address, quint16 port);
    void advance();
    bool awaitsAnswer() const { return !m_openings.empty(); }

private:
    // An accepted connection waiting for its channel.
    struct Opening
    {
        std::unique_ptr<QTcpSocket> socket;
        std::unique_ptr<ChannelOpener> opener;
    };

    void acceptPending();
    void open(std::unique_ptr<QTcpSocket> socket);
    void opened(Opening &opening, Result<ssh_channel> channel);

    ssh_session m_session;
    ChannelBudget &m_budget;
    QString m_targetHost;
    quint16 m_targetPort;
    QObject *m_context;
    std::function<void()> m_wake;
    ForwardTunnels::Failed m_connectionFailed;
    ForwardTunnels m_tunnels;
    QTcpServer m_server;
    std::vector<std::unique_ptr<Opening>> m_openings;
};
