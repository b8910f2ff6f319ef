#include "core/ssh/ssh_chain.h"

#include <algorithm>

SshChain::SshChain(QString knownHostsPath, SshPrompts prompts, QObject *parent)
    : QObject(parent), m_knownHostsPath(std::move(knownHostsPath)), m_prompts(std::move(prompts))
{
}

void SshChain::open(const QList<SshHop> &jumpHosts, const SshHop &target)
{
    abandon();
    m_hops = jumpHosts;
    m_hops.append(target);
    openNext();
}

int SshChain::currentNumber() const
{
    return m_clients.size() == m_hops.size() ? kTarget : int(m_clients.size());
}

void SshChain::openNext()
{
    SshConnection *via = m_clients.isEmpty() ? nullptr : m_clients.back();
    auto *connection = new SshConnection(m_knownHostsPath, m_prompts, this);
    const SshHop &hop = m_hops.at(m_clients.size());
    m_clients.append(connection);
    const int number = currentNumber();
    connect(connection, &SshConnection::transportReady, this, [this, number] { emit hopTransportReady(number); });
    connect(connection, &SshConnection::authenticated, this, &SshChain::onAuthenticated);
    connect(connection, &SshConnection::failed, this, &SshChain::onFailed);
    emit hopConnecting(number);
    connection->open(hop, via);
}

void SshChain::onAuthenticated()
{
    const int number = currentNumber();
    emit hopAuthenticated(number);
    if (number == kTarget) {
        emit opened();
        return;
    }
    openNext();
}

void SshChain::onFailed(const SshFailure &failure)
{
    const int number = currentNumber();
    abandon();
    emit failed(number, failure);
}

void SshChain::abandon()
{
    for (SshConnection *client : std::as_const(m_clients)) {
        client->disconnect(this);
        client->close();
    }
    // Deleted later, as the failing client may be the one whose signal brought us here; later hops go
    // first, since each runs over a channel of the hop before it.
    while (!m_clients.isEmpty())
        m_clients.takeLast()->deleteLater();
}

SshConnection *SshChain::target() const
{
    if (m_clients.size() != m_hops.size() || !m_clients.back()->isOpen())
        return nullptr;
    return m_clients.back();
}

int SshChain::openClients() const
{
    return int(std::count_if(m_clients.begin(), m_clients.end(), [](SshConnection *client) { return client->isOpen(); }));
}
