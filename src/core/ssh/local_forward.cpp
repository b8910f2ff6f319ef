#include "core/ssh/local_forward.h"

#include <algorithm>

namespace {

const QString kListenFailed = QStringLiteral("could not listen on %1:%2: %3");

} // namespace

LocalForward::LocalForward(ssh_session session, ChannelBudget &budget, QString targetHost, quint16 targetPort,
                           QObject *context, std::function<void()> wake, ForwardTunnels::Failed connectionFailed)
    : m_session(session), m_budget(budget), m_targetHost(std::move(targetHost)), m_targetPort(targetPort),
      m_context(context), m_wake(std::move(wake)), m_connectionFailed(std::move(connectionFailed)),
      m_tunnels(budget, m_connectionFailed)
{
    QObject::connect(&m_server, &QTcpServer::newConnection, context, m_wake);
}

LocalForward::~LocalForward()
{
    // Each channel being opened holds a place in the budget.
    for (std::size_t i = 0; i < m_openings.size(); ++i)
        m_budget.giveBack();
}

Result<quint16> LocalForward::listen(const QHostAddress &address, quint16 port)
{
    if (!m_server.listen(address, port))
        return Result<quint16>::failure(kListenFailed.arg(address.toString()).arg(port).arg(m_server.errorString()));
    return m_server.serverPort();
}

void LocalForward::advance()
{
    m_tunnels.advance();
    // An opener reports once; its opening is let go after that, outside its own callback.
    for (std::size_t i = 0; i < m_openings.size();) {
        if (m_openings[i]->opener->advance())
            m_openings.erase(m_openings.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    acceptPending();
}

void LocalForward::acceptPending()
{
    while (m_server.hasPendingConnections() && m_budget.take()) {
        std::unique_ptr<QTcpSocket> socket(m_server.nextPendingConnection());
        socket->setParent(nullptr);
        open(std::move(socket));
    }
}

void LocalForward::open(std::unique_ptr<QTcpSocket> socket)
{
    // What the client sends before its channel is open waits here, bounded like the tunnel's own buffers.
    socket->setReadBufferSize(ForwardTunnel::kMaxBuffered);
    auto opening = std::make_unique<Opening>();
    Opening *const pending = opening.get();
    opening->socket = std::move(socket);
    opening->opener = ChannelOpener::directTcpip(m_session, m_targetHost, m_targetPort,
                                                 [this, pending](Result<ssh_channel> channel) { opened(*pending, channel); });
    // The first request goes out now; the answer comes in a later round.
    if (!opening->opener->advance())
        m_openings.push_back(std::move(opening));
}

void LocalForward::opened(Opening &opening, Result<ssh_channel> channel)
{
    if (!channel) {
        m_budget.giveBack();
        opening.socket->abort();
        m_connectionFailed(channel.error());
        return;
    }
    // The opening's place in the budget passes to the tunnel.
    m_tunnels.add(std::make_unique<ForwardTunnel>(std::make_unique<ChannelPipe>(channel.value()),
                                                  std::move(opening.socket), m_context, m_wake));
    m_wake();
}
