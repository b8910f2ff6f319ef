#pragma once

#include "core/common/result.h"
#include "core/ssh/channel_budget.h"
#include "core/ssh/channel_opener.h"
#include "core/ssh/forward_tunnels.h"

#include <QHostAddress>
#include <QTcpServer>

#include <functional>
#include <memory>

// A local forward: listens on this machine and carries each accepted connection over a direct-tcpip channel
// to an address reached from the server. Accepted connections are taken one at a time, the next once the
// channel of the last is open; while the channel budget is spent they wait in the listener's queue.
class LocalForward
{
public:
    LocalForward(ssh_session session, ChannelBudget &budget, QString targetHost, quint16 targetPort,
                 QObject *context, std::function<void()> wake);
    ~LocalForward();
    LocalForward(const LocalForward &) = delete;
    LocalForward &operator=(const LocalForward &) = delete;

    // The port listened on.
    Result<quint16> listen(const QHostAddress &address, quint16 port);
    // Empty while the forward runs, else why it stopped: the server refused a channel or did not answer.
    QString advance();
    bool awaitsAnswer() const { return m_opening != nullptr; }

private:
    void acceptNext();

    ssh_session m_session;
    ChannelBudget &m_budget;
    QString m_targetHost;
    quint16 m_targetPort;
    QObject *m_context;
    std::function<void()> m_wake;
    ForwardTunnels m_tunnels;
    QTcpServer m_server;
    std::unique_ptr<ChannelOpener> m_opening;
    std::unique_ptr<QTcpSocket> m_accepted;
    QString m_failure;
};
