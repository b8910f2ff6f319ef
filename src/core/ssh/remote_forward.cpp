/*
 * Joins channels opened by the server to new local TCP connections, one tunnel for each, and hands
 * the tunnels to a shared set that moves their data and reports failures.
 */
#include "core/ssh/remote_forward.h"

namespace {

const QString kConnectFailed = QStringLiteral("could not connect to %1:%2: %3");

} // namespace

RemoteForward::RemoteForward(QString bindHost, quint16 boundPort, QString localHost, quint16 localPort,
                             ChannelBudget &budget, QObject *context, std::function<void()> wake,
                             ForwardTunnels::Failed connectionFailed)
    : m_bindHost(std::move(bindHost)), m_boundPort(boundPort), m_localHost(std::move(localHost)),
      m_localPort(localPort), m_context(context), m_wake(std::move(wake)),
      m_tunnels(budget, [this, failed = std::move(connectionFailed)](const QString &reason) {
          // The callback reads the members through this, so the object must not move while its
          // tunnels exist.
          failed(kConnectFailed.arg(m_localHost).arg(m_localPort).arg(reason));
      })
{
}

void RemoteForward::take(ssh_channel channel)
{
    auto socket = std::make_unique<QTcpSocket>();
    // Returns before the connection is made; the tunnel receives a socket that is still
    // connecting.
    socket->connectToHost(m_localHost, m_localPort);
    m_tunnels.add(std::make_unique<ForwardTunnel>(std::make_unique<ChannelPipe>(channel), std::move(socket),
                                                  m_context, m_wake));
}
