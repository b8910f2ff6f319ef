#pragma once

#include "base/result.h"
#include "core/ssh/ssh_chain.h"

#include <QByteArray>
#include <QObject>

#include <memory>

class DataWrittenSink;
class SessionServices;
class ShellResizeListener;
class TermModel;

// One SSH connection of a session, from the first jump host to a live shell, and then the connection itself
// until it is destroyed. It writes its progress into the terminal hop by hop, opens the shell and SFTP,
// joins the shell to the terminal in the host's encoding and starts the monitor on the UTF-8 road. Any
// failure closes every client of the chain, the target's included. Destroying it closes them all.
class SshRoad : public QObject
{
    Q_OBJECT

public:
    static constexpr int kShellPauseMs = 300;
    static const QString kTerminalType;

    SshRoad(TermModel &model, const SessionServices &services, DataWrittenSink &dataWritten);
    ~SshRoad() override;

    void start();

signals:
    // The attempt is over: connected or failed.
    void settled();

private:
    SshPrompts prompts(const SessionServices &services) const;
    void onHopConnecting(int hop);
    void onHopTransportReady(int hop);
    void onHopAuthenticated(int hop);
    void onChainFailed(const SshFailure &failure);
    void openShell();
    void openSftp();
    // Goes on with next once a channel is open (and marks it so), else fails the attempt.
    void onChannel(const Status &opened, bool &open, void (SshRoad::*next)());
    void wire();
    template <typename Wiring>
    void attach(std::unique_ptr<Wiring> wiring);
    void watchEnd();
    void forgetClient();
    void fail(const SshFailure &failure);
    const SshHop &jumpHost(int hop) const;

    TermModel &m_model;
    DataWrittenSink &m_dataWritten;
    QList<Result<SshHop>> m_jumpHosts;
    SshChain m_chain;
    // What the shell says between its opening and its wiring (the SFTP start), handed on once wired.
    QByteArray m_early;
    QMetaObject::Connection m_earlyTap;
    std::unique_ptr<QObject> m_wiring;
    std::unique_ptr<ShellResizeListener> m_resizer;
};
