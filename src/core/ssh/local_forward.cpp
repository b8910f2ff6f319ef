#include "core/ssh/local_forward.h"

namespace {

const QString kListenFailed = QStringLiteral("could not listen on %1:%2: %3");

} // namespace

LocalForward::LocalForward(ssh_session session, ChannelBudget &budget, QString targetHost, quint16 targetPort,
                           QObject *context, std::function<void()> wake)
    : m_session(session), m_budget(budget), m_targetHost(std::move(targetHost)), m_targetPort(targetPort),
      m_context(context), m_wake(std::move(wake)), m_tunnels(budget)
{
    QObject::connect(&m_server, &QTcpServer::newConnection, context, m_wake);
}

LocalForward::~LocalForward()
{
    // The channel being opened holds a place in the budget.
    if (m_opening)
        m_budget.giveBack();
}

Result<quint16> LocalForward::listen(const QHostAddress &address, quint16 port)
{
    if (!m_server.listen(address, port))
        return Result<quint16>::failure(kListenFailed.arg(address.toString()).arg(port).arg(m_server.errorString()));
    return m_server.serverPort();
}

QString LocalForward::advance()
{
    if (const QString failure = m_tunnels.advance(); !failure.isEmpty())
        return failure;
    if (m_opening && m_opening->advance())
        m_opening.reset();
    if (!m_failure.isEmpty())
        return m_failure;
    if (!m_opening)
        acceptNext();
    return {};
}

void LocalForward::acceptNext()
{
    if (!m_server.hasPendingConnections() || !m_budget.take())
        return;
    m_accepted.reset(m_server.nextPendingConnection());
    m_accepted->setParent(nullptr);
    m_opening = ChannelOpener::directTcpip(m_session, m_targetHost, m_targetPort, [this](Result<ssh_channel> channel) {
        if (!channel) {
            m_budget.giveBack();
            m_failure = channel.error();
            m_accepted.reset();
            return;
        }
        m_tunnels.add(std::make_unique<ForwardTunnel>(std::make_unique<ChannelPipe>(channel.value()),
                                                      std::move(m_accepted), m_context, m_wake));
        m_wake();
    });
    // The first request goes out now; the answer comes in a later round.
    if (m_opening->advance())
        m_opening.reset();
}
