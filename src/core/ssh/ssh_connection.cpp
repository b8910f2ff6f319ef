/*
 * Hands each request to a worker on a thread of its own and brings the results back to the thread
 * that made the object. Requests go out through post, callbacks return through here, and signals
 * use queued connections. Shell output takes another path: the worker fills a shared queue and
 * announces it, and deliverSome takes it in portions and lets a held worker go on. The shared
 * m_abandoned flag silences callbacks that are still under way. Receivers may delete the object
 * during a signal, so the delivery methods check that it still exists.
 */
#include "core/ssh/ssh_connection.h"

#include "core/ssh/ssh_login.h"
#include "core/ssh/ssh_worker.h"
#include "core/ssh/transfer_progress.h"
#include "platform/socket_pair.h"

#include <QDir>
#include <QPointer>

namespace {

const QString kKnownHostsFile = QStringLiteral("known_hosts");
// What one delivery hands on at most, so output the receiver fell behind on holds its event loop only briefly.
constexpr qsizetype kDeliveryBytes = 1024 * 1024;
constexpr qsizetype kSliceBytes = 64 * 1024;

} // namespace

// The worker is built from m_inbox, m_abandoned and m_shellFlow, so these must stay declared
// before m_worker in the class. The thread and the worker get no parent: the thread outlives this
// object, and Qt refuses to move an object that has a parent to another thread.
SshConnection::SshConnection(QString knownHostsPath, SshPrompts prompts, QObject *parent)
    : QObject(parent), m_thread(new QThread), m_inbox(new QObject),
      m_worker(new SshWorker(std::move(knownHostsPath), std::move(prompts), m_inbox, m_abandoned, m_shellFlow))
{
    m_thread->setObjectName(QString::fromLatin1(kWorkerThreadName));
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    // Connected before the thread starts, so no signal of the worker can be missed.
    connectWorker();
    m_thread->start();
}

// The worker is deleted on its own thread, after the calls posted earlier have run on it, and the
// thread's event loop then ends. The lambda holds copies of both pointers because this object is
// gone by the time it runs.
SshConnection::~SshConnection()
{
    *m_abandoned = true;
    m_open = false;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, thread = m_thread] {
        delete worker;
        thread->quit();
    });
}


QString SshConnection::knownHostsPathIn(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(kKnownHostsFile);
}

void SshConnection::connectWorker()
{
    connect(m_worker, &SshWorker::transportReady, this, &SshConnection::transportReady, Qt::QueuedConnection);
    connect(m_worker, &SshWorker::authenticated, this, &SshConnection::onAuthenticated, Qt::QueuedConnection);
    connect(m_worker, &SshWorker::failed, this, &SshConnection::failed, Qt::QueuedConnection);
    connect(m_worker, &SshWorker::shellOutputWaiting, this, &SshConnection::deliverShellOutput, Qt::QueuedConnection);
    connect(m_worker, &SshWorker::shellClosed, this, &SshConnection::onShellClosed, Qt::QueuedConnection);
    connect(m_worker, &SshWorker::forwardConnectionFailed, this, &SshConnection::forwardConnectionFailed,
            Qt::QueuedConnection);
    connect(m_worker, &SshWorker::closed, this, &SshConnection::onEnded, Qt::QueuedConnection);
}

void SshConnection::deliverShellOutput()
{
    // deliverSome checks for deletion before each slice but not after the last one, so its answer
    // alone does not prove that this object still exists. Queuing the next portion, rather than
    // looping, lets other events run in between.
    const QPointer<SshConnection> alive(this);
    if (deliverSome() && alive)
        QMetaObject::invokeMethod(this, &SshConnection::deliverShellOutput, Qt::QueuedConnection);
}

// What the shell wrote before it or the connection ended comes first, however much of it still waits.
void SshConnection::onShellClosed()
{
    if (deliverAll())
        emit shellClosed();
}

bool SshConnection::deliverAll()
{
    // Unlike deliverShellOutput, this empties the queue in one go, so the closing signal cannot
    // overtake output. On false the object is gone, and the caller must not touch a member.
    const QPointer<SshConnection> alive(this);
    while (deliverSome() && alive) {
    }
    return !alive.isNull();
}

bool SshConnection::deliverSome()
{
    ShellOutputQueue::Taken taken = m_shellFlow->output.take(kDeliveryBytes);
    qsizetype size = 0;
    for (const ShellOutputQueue::Piece &piece : taken.pieces)
        size += piece.data.size();
    // What was taken is subtracted before it is emitted, so the worker can read on while the
    // receivers are still busy.
    const qint64 queued = m_shellFlow->queued -= size;
    // exchange clears the hold and tells whether there was one, so one hold leads to one wake-up.
    // The posted call is empty because post itself wakes the worker afterwards.
    if (queued <= ShellFlow::kMaxQueued && m_shellFlow->held.exchange(false))
        post([](SshWorker &) {});
    // A receiver may close and delete the connection on what it reads.
    const QPointer<SshConnection> alive(this);
    // The pieces belong to a local variable, so they survive even if a receiver deletes the
    // connection halfway.
    for (const ShellOutputQueue::Piece &piece : taken.pieces) {
        // In slices, so that what a receiver decodes from each still sits in the cache.
        for (qsizetype at = 0; at < piece.data.size(); at += kSliceBytes) {
            if (!alive)
                return false;
            // A piece of up to 64 KiB is passed on whole and shares its data; a longer one is cut
            // into copies. 150 KiB, for example, go out as slices of 64, 64 and 22 KiB.
            const QByteArray slice = piece.data.size() <= kSliceBytes ? piece.data : piece.data.mid(at, kSliceBytes);
            if (piece.errorOutput)
                emit shellErrorOutput(slice);
            else
                emit shellOutput(slice);
        }
    }
    return taken.more;
}

// Wraps a callback so that its arguments are copied and it runs in the inbox's thread. The flag is
// read when the callback's turn comes, not when the worker calls it, so results already queued at
// closing are dropped too. The wrapper holds no pointer to this object. The argument must already
// be a std::function, since Args is deduced from it; a bare lambda does not match.
template <typename... Args>
std::function<void(Args...)> SshConnection::here(std::function<void(Args...)> callback)
{
    // A closed connection is deleted later, and whoever asked may be gone by then.
    return [inbox = m_inbox, abandoned = m_abandoned, callback = std::move(callback)](Args... args) {
        QMetaObject::invokeMethod(inbox, [abandoned, callback, args...] {
            if (!*abandoned)
                callback(args...);
        });
    };
}

// Queues a call on the worker's thread, where calls run in the order they were posted. The wake
// afterwards lets the worker act on what the call has just set up. Whatever the call captures must
// be a copy or shared, as it runs after the caller has returned.
void SshConnection::post(std::function<void(SshWorker &)> call)
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, call = std::move(call)] {
        call(*worker);
        worker->wake();
    });
}

void SshConnection::open(const SshHop &hop, SshConnection *via)
{
    if (!via) {
        start(hop, SshLogin::kNoTransport);
        return;
    }
    // The answer comes back through the jump host's connection at a later time, when this one may
    // already be deleted.
    QPointer<SshConnection> next(this);
    via->openBridge(hop.address, hop.port, [next, hop](Result<qintptr> transport) {
        // The next hop may have been closed while the channel was opened: then nobody takes the far end.
        if (!next) {
            if (transport)
                SocketPair::closeHandle(transport.value());
            return;
        }
        if (!transport) {
            emit next->failed(SshFailure(SshFailure::Kind::Channel, transport.error()));
            return;
        }
        // From here on the handle is passed to this connection's worker, which runs the session
        // over it.
        next->start(hop, transport.value());
    });
}

void SshConnection::start(const SshHop &hop, qintptr transport)
{
    post([hop, transport](SshWorker &worker) { worker.open(hop, transport); });
}

// Setting the flag first silences the callbacks at once, even while the worker is busy and
// shutdown still waits its turn. Nothing in this class sets it back, so a closed connection cannot
// be opened again; a new object is needed.
void SshConnection::close()
{
    *m_abandoned = true;
    m_open = false;
    post([](SshWorker &worker) { worker.shutdown(); });
}

void SshConnection::onAuthenticated()
{
    // The signal is queued, so it may arrive after close was called; the connection then stays
    // closed and nothing is announced.
    m_open = !*m_abandoned;
    if (m_open)
        emit authenticated();
}

void SshConnection::onEnded()
{
    // Output still waiting is delivered before closed is emitted. If a receiver deleted the
    // connection meanwhile, there is nothing left to update or to emit from.
    if (!deliverAll())
        return;
    m_open = false;
    emit closed();
}

void SshConnection::openShell(const QString &terminalType, int columns, int rows, std::function<void(Status)> done,
                              const ShellEnvironment &environment)
{
    // here runs now, on the calling thread, while the call itself runs later on the worker's; done
    // therefore finds its way back without the worker knowing about threads.
    post([terminalType, columns, rows, environment, done = here(std::move(done))](SshWorker &worker) {
        worker.openShell(terminalType, columns, rows, environment, done);
    });
}

void SshConnection::writeShell(const QByteArray &data)
{
    post([data](SshWorker &worker) { worker.writeShell(data); });
}

void SshConnection::resizeShell(int columns, int rows)
{
    post([columns, rows](SshWorker &worker) { worker.resizeShell(columns, rows); });
}

void SshConnection::exec(const QString &command, std::function<void(Result<QByteArray>)> done, qsizetype outputCap)
{
    post([command, outputCap, done = here(std::move(done))](SshWorker &worker) { worker.exec(command, outputCap, done); });
}

void SshConnection::openSftp(std::function<void(Status)> done)
{
    post([done = here(std::move(done))](SshWorker &worker) { worker.openSftp(done); });
}

void SshConnection::listFolder(const QString &path, std::function<void(Result<QList<SftpEntry>>)> done)
{
    post([path, done = here(std::move(done))](SshWorker &worker) { worker.listFolder(path, done); });
}

void SshConnection::readFile(const QString &path, std::function<void(QByteArray)> chunk,
                             std::function<void(Status)> done)
{
    // Chunks and the final status go through the same inbox, so they arrive in the order the
    // worker reports them.
    post([path, chunk = here(std::move(chunk)), done = here(std::move(done))](SshWorker &worker) {
        worker.readFile(path, chunk, done);
    });
}

void SshConnection::makeFolder(const QString &path, std::function<void(Status)> done)
{
    // An SFTP mkdir request ends with file attributes; a flags word of 0 says that none follow,
    // which leaves the permissions to the server.
    sftpStatus(SftpPacket(SftpPacket::MakeDir).add(path.toUtf8()).add(quint32(0)), std::move(done));
}

void SshConnection::removeFolder(const QString &path, std::function<void(Status)> done)
{
    sftpStatus(SftpPacket(SftpPacket::RemoveDir).add(path.toUtf8()), std::move(done));
}

void SshConnection::removeFile(const QString &path, std::function<void(Status)> done)
{
    sftpStatus(SftpPacket(SftpPacket::Remove).add(path.toUtf8()), std::move(done));
}

void SshConnection::rename(const QString &from, const QString &to, std::function<void(Status)> done)
{
    // The plain SFTP rename request; replaceFile is the call for putting a file over an existing
    // target.
    sftpStatus(SftpPacket(SftpPacket::Rename).add(from.toUtf8()).add(to.toUtf8()), std::move(done));
}

void SshConnection::setPermissions(const QString &path, quint32 permissions, std::function<void(Status)> done)
{
    // The flag says that only the permissions field follows, so the server leaves size, owner and
    // times as they are.
    constexpr quint32 kHasPermissions = 0x4;
    sftpStatus(SftpPacket(SftpPacket::SetStat).add(path.toUtf8()).add(kHasPermissions).add(permissions), std::move(done));
}

void SshConnection::stat(const QString &path, std::function<void(Result<SftpEntry>)> done)
{
    post([path, done = here(std::move(done))](SshWorker &worker) { worker.stat(path, done); });
}

// The common way out for requests whose only answer is a status: the caller builds the packet, the
// worker sends it.
void SshConnection::sftpStatus(const SftpPacket &packet, std::function<void(Status)> done)
{
    post([packet, done = here(std::move(done))](SshWorker &worker) { worker.sftpStatus(packet, done); });
}

void SshConnection::download(const QString &remotePath, const QString &localPath, std::function<void(qint64)> progress,
                             std::function<void(Status)> done, std::shared_ptr<std::atomic_bool> cancel)
{
    // Shared, because a std::function can only hold what can be copied, and the copy runs on after
    // this method has returned. The caller may leave out cancel, which is then null.
    auto watch = std::make_shared<TransferProgress>(here(std::move(progress)), std::move(cancel));
    post([remotePath, localPath, watch, done = here(std::move(done))](SshWorker &worker) {
        worker.download(remotePath, localPath, watch, done);
    });
}

void SshConnection::upload(const QString &localPath, const QString &remotePath, std::function<void(qint64)> progress,
                           std::function<void(Status)> done, std::shared_ptr<std::atomic_bool> cancel,
                           quint64 offset)
{
    auto watch = std::make_shared<TransferProgress>(here(std::move(progress)), std::move(cancel));
    post([localPath, remotePath, offset, watch, done = here(std::move(done))](SshWorker &worker) {
        worker.upload(localPath, remotePath, offset, watch, done);
    });
}

void SshConnection::replaceFile(const QString &from, const QString &to, std::function<void(Status)> done)
{
    post([from, to, done = here(std::move(done))](SshWorker &worker) { worker.replaceFile(from, to, done); });
}

void SshConnection::saveFile(const QString &localPath, const QString &remotePath, SftpSave::Done done)
{
    post([localPath, remotePath, done = here(std::move(done))](SshWorker &worker) {
        worker.saveFile(localPath, remotePath, done);
    });
}

void SshConnection::startLocalForward(const QString &listenHost, quint16 listenPort, const QString &targetHost,
                                      quint16 targetPort, std::function<void(Result<StartedForward>)> done)
{
    // The default capture copies host names and ports. The body uses no member, so this object is
    // not captured and may be gone when the call runs.
    post([=, done = here(std::move(done))](SshWorker &worker) {
        worker.startLocalForward(listenHost, listenPort, targetHost, targetPort, done);
    });
}

void SshConnection::startRemoteForward(const QString &bindHost, quint16 bindPort, const QString &localHost,
                                       quint16 localPort, std::function<void(Result<StartedForward>)> done)
{
    post([=, done = here(std::move(done))](SshWorker &worker) {
        worker.startRemoteForward(bindHost, bindPort, localHost, localPort, done);
    });
}

void SshConnection::stopForward(quint64 id)
{
    // No callback reports the stop. Calls keep their order, so a stop posted after other calls
    // runs after them.
    post([id](SshWorker &worker) { worker.stopForward(id); });
}

// Called by another connection's open on its jump host. On success the callback receives a handle
// it then owns and must either use or close.
void SshConnection::openBridge(const QString &host, quint16 port, std::function<void(Result<qintptr>)> done)
{
    post([host, port, done = here(std::move(done))](SshWorker &worker) { worker.openBridge(host, port, done); });
}
