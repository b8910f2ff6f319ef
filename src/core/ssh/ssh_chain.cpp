/*
 * Opens the hops of a chain one at a time, each client running over the one before it. openNext
 * creates a client, its authenticated signal starts the pause timer, and the timer calls openNext
 * again until the target is in. The length of m_clients is the chain's position, so code that
 * needs a hop's number must read it before abandon empties the list.
 */
#include "core/ssh/ssh_chain.h"

#include <algorithm>

SshChain::SshChain(QString knownHostsPath, SshPrompts prompts, QObject *parent)
    : QObject(parent), m_knownHostsPath(std::move(knownHostsPath)), m_prompts(std::move(prompts))
{
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &SshChain::openNext);
}

void SshChain::open(const QList<Result<SshHop>> &jumpHosts, const Result<SshHop> &target)
{
    // Drops the clients and the pending pause of an earlier run, so the count starts at zero
    // again.
    abandon();
    m_hops = jumpHosts;
    m_hops.append(target);
    openNext();
}

int SshChain::currentNumber() const
{
    // With two jump hosts and a target, one client gives 1, two give 2 and three give kTarget.
    return m_clients.size() == m_hops.size() ? kTarget : int(m_clients.size());
}

void SshChain::openNext()
{
    const Result<SshHop> &hop = m_hops.at(m_clients.size());
    if (!hop) {
        // The hop has no client yet, so its number is one past the count. It is worked out before
        // abandon clears the clients; m_hops is left alone, so hop stays valid for the error
        // below.
        const int number = m_clients.size() + 1 == m_hops.size() ? kTarget : int(m_clients.size()) + 1;
        abandon();
        emit failed(number, SshFailure(SshFailure::Kind::Unresolved, hop.error()));
        return;
    }
    // Read before the new client is appended, or the connection would be given itself as its
    // carrier.
    SshConnection *via = m_clients.isEmpty() ? nullptr : m_clients.back();
    auto *connection = new SshConnection(m_knownHostsPath, m_prompts, this);
    m_clients.append(connection);
    const int number = currentNumber();
    connect(connection, &SshConnection::transportReady, this, [this, number] { emit hopTransportReady(number); });
    connect(connection, &SshConnection::authenticated, this, &SshChain::onAuthenticated);
    connect(connection, &SshConnection::failed, this, &SshChain::onFailed);
    emit hopConnecting(number);
    connection->open(hop.value(), via);
}

void SshChain::pauseBeforeNext()
{
    const bool targetNext = m_clients.size() + 1 == m_hops.size();
    // A jump host is opened 1000 ms after the hop before it, the target 3000 ms after.
    m_pause.start(targetNext ? kHopPauseMs + kTargetPauseMs : kHopPauseMs);
}

void SshChain::onAuthenticated()
{
    const int number = currentNumber();
    emit hopAuthenticated(number);
    if (number == kTarget) {
        emit opened();
        return;
    }
    pauseBeforeNext();
}

void SshChain::onFailed(const SshFailure &failure)
{
    const int number = currentNumber();
    abandon();
    emit failed(number, failure);
}

void SshChain::abandon()
{
    // Without this, a pause still running would open the next hop of a chain that was given up.
    m_pause.stop();
    for (SshConnection *client : std::as_const(m_clients)) {
        // Disconnected before closing, so that nothing a client still emits reaches the chain or
        // is taken for a hop of a later run.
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
