#pragma once

#include "core/ssh/channel_budget.h"
#include "core/ssh/exec_queue.h"
#include "core/ssh/forward_channels.h"
#include "core/ssh/hop_bridge.h"
#include "core/ssh/sftp_service.h"
#include "core/ssh/ssh_failure.h"
#include "core/ssh/ssh_hop.h"
#include "core/ssh/ssh_prompts.h"
#include "core/ssh/user_questions.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <vector>

// Lives on the connection's own thread and is the only code that touches its libssh session. After the login
// a service loop polls the session and moves every channel on by what has arrived, never waiting long in one
// call, so a big SFTP read, a forward and the shell share the connection. Results go back through the
// callbacks it is handed (already bound to the UI thread) and through its queued signals.
class SshWorker : public QObject
{
    Q_OBJECT

public:
    SshWorker(QString knownHostsPath, SshPrompts prompts, QObject *uiContext,
              std::shared_ptr<std::atomic_bool> abandoned);
    ~SshWorker() override;

    void open(const SshHop &hop, qintptr transport);
    void openShell(const QString &terminalType, int columns, int rows, std::function<void(Status)> done);
    void writeShell(const QByteArray &data);
    void resizeShell(int columns, int rows);
    void exec(const QString &command, ExecJob::Done done);
    void openSftp(std::function<void(Status)> done);
    void listFolder(const QString &path, std::function<void(Result<QList<SftpEntry>>)> done);
    void readFile(const QString &path, SftpFileRead::Chunk chunk, SftpFileRead::Done done);
    void openForward(const QString &host, quint16 port, std::function<void(Result<quint64>)> done);
    void writeForward(quint64 id, const QByteArray &data);
    void closeForward(quint64 id);
    // tcpip-forward: the server listens and hands each connection over as a forward channel (forwardAccepted).
    void listenForward(const QString &address, quint16 port, std::function<void(Result<quint16>)> done);
    void cancelListen(const QString &address, quint16 port);
    // A direct-tcpip channel pumped into a socket pair; the far end is the next hop's transport.
    void openBridge(const QString &host, quint16 port, std::function<void(Result<qintptr>)> done);
    void shutdown();

signals:
    void transportReady();
    void authenticated();
    void failed(const SshFailure &failure);
    void shellOutput(const QByteArray &data);
    void shellErrorOutput(const QByteArray &data);
    void shellClosed();
    void forwardAccepted(quint64 id, quint16 listenPort);
    void forwardData(quint64 id, const QByteArray &data);
    void forwardClosed(quint64 id);
    void closed();

private:
    Result<ssh_channel> takeChannel(const std::function<Result<ssh_channel>()> &open);
    void service();
    void advanceShell();
    void advanceBridges();
    void acceptForwards();
    bool hasWork() const;
    void end();

    QString m_knownHostsPath;
    std::shared_ptr<std::atomic_bool> m_abandoned;
    UserQuestions m_questions;
    ssh_session m_session = nullptr;
    ssh_event m_event = nullptr;
    ChannelBudget m_budget;
    std::unique_ptr<ChannelPipe> m_shell;
    bool m_shellFlowing = false;
    ExecQueue m_execs{m_budget};
    std::unique_ptr<SftpService> m_sftp;
    ForwardChannels m_forwards;
    std::vector<std::unique_ptr<HopBridge>> m_bridges;
    int m_listening = 0;
};
