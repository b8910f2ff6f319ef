#pragma once

#include "core/ssh/sftp_entry.h"
#include "core/ssh/sftp_packet.h"
#include "core/ssh/sftp_save.h"
#include "core/ssh/shell_environment.h"
#include "core/ssh/shell_flow.h"
#include "core/ssh/ssh_failure.h"
#include "core/ssh/started_forward.h"
#include "core/ssh/ssh_hop.h"
#include "core/ssh/ssh_prompts.h"

#include "base/result.h"

#include <QList>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class SshWorker;

// One SSH client, used from the UI thread. Its libssh session lives on a thread of its own; every call here is
// queued to that thread, and every callback and signal arrives back on the thread that made the connection.
// Closing (or destroying) it abandons whatever is in progress, a question waiting for the user included, and
// never waits for the thread: the thread lets go of the session, deletes its objects and itself on its own.
class SshConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kExecOutputCap = 4 * 1024 * 1024;

    SshConnection(QString knownHostsPath, SshPrompts prompts, QObject *parent = nullptr);
    ~SshConnection() override;

    static QString knownHostsPathIn(const QString &dataFolder);

    // Connects straight to the hop, or through a direct-tcpip channel of an open connection (a jump host).
    void open(const SshHop &hop, SshConnection *via = nullptr);
    void close();
    bool isOpen() const { return m_open; }

    // The environment goes as requests before the shell's; a server that refuses a variable still opens it.
    void openShell(const QString &terminalType, int columns, int rows, std::function<void(Status)> done,
                   const ShellEnvironment &environment = {});
    void writeShell(const QByteArray &data);
    void resizeShell(int columns, int rows);
    // Standard output of one command, failed once it passes outputCap bytes. At most eight channels are open
    // at once; further commands wait.
    void exec(const QString &command, std::function<void(Result<QByteArray>)> done,
              qsizetype outputCap = kExecOutputCap);
    void openSftp(std::function<void(Status)> done);
    void listFolder(const QString &path, std::function<void(Result<QList<SftpEntry>>)> done);
    void readFile(const QString &path, std::function<void(QByteArray)> chunk, std::function<void(Status)> done);
    void makeFolder(const QString &path, std::function<void(Status)> done);
    void removeFolder(const QString &path, std::function<void(Status)> done);
    void removeFile(const QString &path, std::function<void(Status)> done);
    void rename(const QString &from, const QString &to, std::function<void(Status)> done);
    // Sets the permission bits of a path.
    void setPermissions(const QString &path, quint32 permissions, std::function<void(Status)> done);
    // The attributes of a path, links followed; the entry's name stays empty.
    void stat(const QString &path, std::function<void(Result<SftpEntry>)> done);
    // Copies a remote file to a local path, or a local file to a remote path, on the connection's thread: no
    // byte of it passes this thread. progress gets the bytes copied so far at most ten times a second; setting
    // cancel ends the copy with a failure.
    void download(const QString &remotePath, const QString &localPath, std::function<void(qint64)> progress,
                  std::function<void(Status)> done, std::shared_ptr<std::atomic_bool> cancel = nullptr);
    // From offset on, the remote file keeps what it holds before it (an upload that goes on); progress counts
    // the bytes of this run.
    void upload(const QString &localPath, const QString &remotePath, std::function<void(qint64)> progress,
                std::function<void(Status)> done, std::shared_ptr<std::atomic_bool> cancel = nullptr,
                quint64 offset = 0);
    // Renames a complete file over the target (posix-rename where the server has it; else an existing
    // target is removed first).
    void replaceFile(const QString &from, const QString &to, std::function<void(Status)> done);
    // Writes a local file over a remote one and changes nothing but its content (see SftpSave).
    void saveFile(const QString &localPath, const QString &remotePath, SftpSave::Done done);
    // Port forwards run on the connection's thread: no byte of theirs passes this thread. A local forward
    // listens on listenHost:listenPort (an address or a name) and carries each connection it accepts over a
    // direct-tcpip channel to targetHost:targetPort as the server resolves it. A remote forward asks the
    // server to listen on bindHost:bindPort (tcpip-forward) and joins each connection the server hands back
    // to a new connection to localHost:localPort; channels the server opens for any other address or port
    // are refused. Port 0 lets the listener pick one, which done reports. A forward runs until it is stopped
    // or the connection ends: a connection it cannot carry (a refused channel, a failed local connection) is
    // closed alone and reported through forwardConnectionFailed.
    void startLocalForward(const QString &listenHost, quint16 listenPort, const QString &targetHost,
                           quint16 targetPort, std::function<void(Result<StartedForward>)> done);
    void startRemoteForward(const QString &bindHost, quint16 bindPort, const QString &localHost, quint16 localPort,
                            std::function<void(Result<StartedForward>)> done);
    // Closes the forward's listener (or cancels it on the server) and every connection it carries.
    void stopForward(quint64 id);

    // The name the system gives the connection's thread, so it can be told apart when measured.
    static constexpr char kWorkerThreadName[] = "ssh-worker";
    // The connection's thread, which deletes itself once it has finished (watch it with a QPointer).
    QThread *workerThread() const { return m_thread; }

signals:
    // The handshake and the host-key check are done; the login follows.
    void transportReady();
    void authenticated();
    void failed(const SshFailure &failure);
    void shellOutput(const QByteArray &data);
    // The shell's error output; with a pty most programs write their errors to standard output instead.
    void shellErrorOutput(const QByteArray &data);
    void shellClosed();
    void forwardConnectionFailed(quint64 id, const QString &reason);
    void closed();

private:
    void openBridge(const QString &host, quint16 port, std::function<void(Result<qintptr>)> done);
    void start(const SshHop &hop, qintptr transport);
    void sftpStatus(const SftpPacket &packet, std::function<void(Status)> done);
    void onAuthenticated();
    void onEnded();
    // Shell output the worker queued, taken on this thread; what is delivered may let a held worker read again.
    void deliverShellOutput();
    void onShellClosed();
    // Hands on at most one delivery's worth of the queued shell output; answers whether more waits.
    bool deliverSome();
    // Hands on all of it; answers whether the connection is still there.
    bool deliverAll();
    void connectWorker();
    // Runs on the worker's thread.
    void post(std::function<void(SshWorker &)> call);
    // A callback that runs on this object's thread, whichever thread calls it.
    template <typename... Args>
    std::function<void(Args...)> here(std::function<void(Args...)> callback);

    std::shared_ptr<std::atomic_bool> m_abandoned = std::make_shared<std::atomic_bool>(false);
    std::shared_ptr<ShellFlow> m_shellFlow = std::make_shared<ShellFlow>();
    QThread *m_thread;
    // Where the worker's callbacks run: on this thread, and alive as long as the worker is.
    QObject *m_inbox;
    SshWorker *m_worker;
    bool m_open = false;
};
