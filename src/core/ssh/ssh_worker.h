#pragma once

#include "core/ssh/channel_budget.h"
#include "core/ssh/channel_opener.h"
#include "core/ssh/exec_queue.h"
#include "core/ssh/global_request.h"
#include "core/ssh/hop_bridge.h"
#include "core/ssh/local_forward.h"
#include "core/ssh/remote_forward.h"
#include "core/ssh/sftp_file_read.h"
#include "core/ssh/sftp_save.h"
#include "core/ssh/sftp_service.h"
#include "core/ssh/sftp_transfer.h"
#include "core/ssh/shell_flow.h"
#include "core/ssh/started_forward.h"
#include "core/ssh/ssh_failure.h"
#include "core/ssh/ssh_hop.h"
#include "core/ssh/ssh_prompts.h"
#include "core/ssh/user_questions.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <vector>

// Lives on the connection's own thread and is the only code that touches its libssh session. After the login
// it sleeps until there is work: the session's socket (and each bridge's) becoming readable or, while libssh
// has unsent bytes, writable; a call queued by the connection; or, while an answer is awaited, a tick that
// watches the deadlines. Each service round moves every channel on by what has arrived, never waiting in
// a call, so a big SFTP read, a forward and the shell share the connection. Results go back through the
// callbacks it is handed (already bound to the UI thread) and through its queued signals. uiContext is
// deleted (later, on its own thread) when the worker goes.
class SshWorker : public QObject
{
    Q_OBJECT

public:
    SshWorker(QString knownHostsPath, SshPrompts prompts, QObject *uiContext,
              std::shared_ptr<std::atomic_bool> abandoned, std::shared_ptr<ShellFlow> shellFlow);
    ~SshWorker() override;

    void open(const SshHop &hop, qintptr transport);
    void openShell(const QString &terminalType, int columns, int rows, const ShellEnvironment &environment,
                   std::function<void(Status)> done);
    void writeShell(const QByteArray &data);
    void resizeShell(int columns, int rows);
    void exec(const QString &command, qsizetype outputCap, ExecJob::Done done);
    void openSftp(std::function<void(Status)> done);
    void listFolder(const QString &path, std::function<void(Result<QList<SftpEntry>>)> done);
    void readFile(const QString &path, SftpFileRead::Chunk chunk, SftpFileRead::Done done);
    // One request whose reply is a status.
    void sftpStatus(const SftpPacket &packet, std::function<void(Status)> done);
    void stat(const QString &path, std::function<void(Result<SftpEntry>)> done);
    void download(const QString &remotePath, const QString &localPath, std::shared_ptr<TransferProgress> progress,
                  SftpTransfer::Done done);
    void upload(const QString &localPath, const QString &remotePath, quint64 offset,
                std::shared_ptr<TransferProgress> progress, SftpTransfer::Done done);
    void replaceFile(const QString &from, const QString &to, std::function<void(Status)> done);
    void saveFile(const QString &localPath, const QString &remotePath, SftpSave::Done done);
    using ForwardDone = std::function<void(Result<StartedForward>)>;
    // listenHost is an address or a name, resolved first.
    void startLocalForward(const QString &listenHost, quint16 listenPort, const QString &targetHost,
                           quint16 targetPort, ForwardDone done);
    void startRemoteForward(const QString &bindHost, quint16 bindPort, const QString &localHost, quint16 localPort,
                            ForwardDone done);
    void stopForward(quint64 id);
    // A direct-tcpip channel pumped into a socket pair; the far end is the next hop's transport.
    void openBridge(const QString &host, quint16 port, std::function<void(Result<qintptr>)> done);
    void shutdown();
    // Asks for a service round soon; several asks before it runs make one round.
    void wake();

signals:
    void transportReady();
    void authenticated();
    void failed(const SshFailure &failure);
    // Output waits in the shell flow's queue, where no delivery was announced for it yet.
    void shellOutputWaiting();
    void shellClosed();
    // One connection of a forward could not be carried; the forward goes on.
    void forwardConnectionFailed(quint64 id, const QString &reason);
    void closed();

private:
    bool takeChannel(const std::function<void(const QString &)> &refused);
    void openChannel(std::unique_ptr<ChannelOpener> opener);
    void watchSocket();
    void service();
    void advanceOpenings();
    void advanceGlobalRequests();
    void advanceShell();
    bool shellHeld();
    void advanceBridges();
    void listenLocally(const QHostAddress &address, quint16 listenPort, const QString &targetHost,
                       quint16 targetPort, const ForwardDone &done);
    void cancelRemoteForward(const RemoteForward &forward);
    ForwardTunnels::Failed connectionFailed(quint64 id);
    static int onMessage(ssh_session session, ssh_message message, void *worker);
    // True when the message opened a channel for one of our remote forwards, which took it.
    bool takeForwardedChannel(ssh_message message);
    void advanceForwards();
    // False once the connection failed or closed.
    bool takeFromSocket();
    // Rests the socket for a moment after streaming rounds, or watches it; taken is what this round read.
    void restOrWatch(uint64_t taken);
    bool awaitsAnswer() const;
    void end();

    QString m_knownHostsPath;
    QObject *m_uiContext;
    std::shared_ptr<std::atomic_bool> m_abandoned;
    std::shared_ptr<ShellFlow> m_shellFlow;
    UserQuestions m_questions;
    ssh_session m_session = nullptr;
    ssh_event m_event = nullptr;
    // Bytes libssh has taken off the socket; any taken during a round's channel work may hold replies that
    // no notifier will announce.
    ssh_counter_struct m_socketCounter{};
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
    QTimer m_deadlineTick;
    // While it runs the socket rests: its notifier is off and the timeout starts the next round.
    QTimer m_gather;
    // Shell output read in this round and the follow-up rounds it asked for.
    qint64 m_streamed = 0;
    bool m_roundAsked = false;
    ChannelBudget m_budget;
    ChannelBudget m_forwardBudget{ChannelBudget::kMaxForwardConnections};
    std::vector<std::unique_ptr<ChannelOpener>> m_openings;
    std::deque<std::unique_ptr<GlobalRequest>> m_globalRequests;
    std::unique_ptr<ChannelPipe> m_shell;
    ExecQueue m_execs{m_budget};
    std::unique_ptr<SftpService> m_sftp;
    std::vector<std::unique_ptr<HopBridge>> m_bridges;
    std::map<quint64, std::unique_ptr<LocalForward>> m_localForwards;
    std::map<quint64, std::unique_ptr<RemoteForward>> m_remoteForwards;
    quint64 m_nextForwardId = 1;
};
