#pragma once

#include "core/ssh/ssh_connection.h"

#include "base/result.h"

#include <QList>
#include <QObject>
#include <QTimer>


// A target reached through an ordered list of jump hosts: each hop is opened through a direct-tcpip channel
// of the one before. Hops are numbered from 1; the target is kTarget. A hop (jump host or target) that
// could not be resolved fails the chain when its turn comes, after the hops before it. Servers get a moment after each
// jump host, and more before the target, to settle their forwarding. When any hop fails, or the chain is
// abandoned, every client of the chain is closed.
class SshChain : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTarget = 0;
    static constexpr int kHopPauseMs = 1000;
    static constexpr int kTargetPauseMs = 2000;

    SshChain(QString knownHostsPath, SshPrompts prompts, QObject *parent = nullptr);

    void open(const QList<Result<SshHop>> &jumpHosts, const Result<SshHop> &target);
    void abandon();
    // The target's client, once the chain is open; it belongs to the chain.
    SshConnection *target() const;
    int openClients() const;

signals:
    void hopConnecting(int hop);
    void hopTransportReady(int hop);
    void hopAuthenticated(int hop);
    void opened();
    void failed(int hop, const SshFailure &failure);

private:
    void openNext();
    void pauseBeforeNext();
    int currentNumber() const;
    void onAuthenticated();
    void onFailed(const SshFailure &failure);

    QString m_knownHostsPath;
    SshPrompts m_prompts;
    QList<Result<SshHop>> m_hops;
    QTimer m_pause;
    // Children of the chain, from the first hop to the target.
    QList<SshConnection *> m_clients;
};
