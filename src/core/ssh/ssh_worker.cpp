/*
 * Runs everything that shares one SSH session: the shell, commands, SFTP, forwards and bridges to
 * a next hop. Requests only queue work or start it, and service() carries it on: it takes what the
 * socket holds, advances each kind of channel once, then decides whether to run again, rest the
 * socket or wait for a notifier. open() must succeed first; until then, and again after
 * shutdown(), the session pointer is null and requests are answered with a failure or ignored.
 * Channel slots are counted in two budgets, one for forwarded connections and one for the rest,
 * and a slot that is taken must be given back when its channel fails or ends.
 */
#include "core/ssh/ssh_worker.h"

#include "core/ssh/sftp_replace.h"

#include "core/ssh/ssh_login.h"

#include <libssh/server.h>

#include <QHostInfo>

#include <algorithm>

namespace {

// While an answer is awaited, how often its deadline is looked at.
constexpr int kDeadlineTickMs = 500;
// libssh takes at most this much off the socket per poll: a poll that took less found the socket empty.
constexpr uint64_t kSocketRead = 4096;
// A round polls again while the socket gives whole reads, up to this much, before the channels have their turn.
constexpr uint64_t kRoundBytes = 256 * 1024;
// Shell output of this much since the socket last rested is streaming in.
constexpr qint64 kStreamingBytes = 16 * 1024;
// How long the socket rests while shell output streams: the packets gather in the kernel instead of waking
// this thread, and through it the sender, once each.
constexpr int kGatherMs = 1;
const QString kNotConnected = QStringLiteral("the connection is not open");
const QString kConnectionClosed = QStringLiteral("the connection was closed");
const QString kListenRefused = QStringLiteral("the server refused to listen on %1:%2: %3");
const QString kUnresolved = QStringLiteral("could not resolve %1: %2");
const QString kBridgeFailed = QStringLiteral("the jump host could not carry the next hop: %1");

template <typename Forward>
using Forwards = std::map<quint64, std::unique_ptr<Forward>>;

// Works for local and remote forwards alike, as both maps have the same shape and both kinds of
// forward offer awaitsAnswer().
template <typename Forward>
bool anyAwaits(const Forwards<Forward> &forwards)
{
    return std::any_of(forwards.begin(), forwards.end(), [](const auto &entry) { return entry.second->awaitsAnswer(); });
}

} // namespace

// The timers are children of the worker, so they follow it when it is moved to another thread.
// m_questions refers to the flag behind m_abandoned, which therefore has to be initialized before
// it; the declaration order in the class sees to that.
SshWorker::SshWorker(QString knownHostsPath, SshPrompts prompts, QObject *uiContext,
                     std::shared_ptr<std::atomic_bool> abandoned, std::shared_ptr<ShellFlow> shellFlow)
    : m_knownHostsPath(std::move(knownHostsPath)), m_uiContext(uiContext), m_abandoned(std::move(abandoned)),
      m_shellFlow(std::move(shellFlow)), m_questions(std::move(prompts), uiContext, *m_abandoned),
      m_deadlineTick(this), m_gather(this)
{
    m_deadlineTick.setInterval(kDeadlineTickMs);
    connect(&m_deadlineTick, &QTimer::timeout, this, &SshWorker::service);
    m_gather.setSingleShot(true);
    m_gather.setTimerType(Qt::PreciseTimer);
    m_gather.setInterval(kGatherMs);
    connect(&m_gather, &QTimer::timeout, this, &SshWorker::service);
}

// shutdown() may have run already; it then finds no session and returns early.
SshWorker::~SshWorker()
{
    shutdown();
    m_uiContext->deleteLater();
}

// Runs the whole login on this thread before it returns, so nothing else queued here is served
// meanwhile. The members are set up only after success: after a failure m_session and m_sftp stay
// null, and later requests are answered as not connected.
void SshWorker::open(const SshHop &hop, qintptr transport)
{
    const SshLogin login(m_knownHostsPath, m_questions, *m_abandoned);
    std::variant<ssh_session, SshFailure> outcome = login.run(hop, transport, [this] { emit transportReady(); });
    if (const auto *failure = std::get_if<SshFailure>(&outcome)) {
        emit failed(*failure);
        return;
    }
    m_session = std::get<ssh_session>(outcome);
    m_event = ssh_event_new();
    ssh_event_add_session(m_event, m_session);
    m_sftp = std::make_unique<SftpService>(m_session, m_budget);
    // Channels the server opens (forwarded-tcpip) are answered as they arrive instead of piling up.
    ssh_set_message_callback(m_session, &SshWorker::onMessage, this);
    watchSocket();
    emit authenticated();
    // The login may have left packets in libssh's buffers, for which the socket notifier would not
    // fire; a first round picks them up.
    wake();
}

void SshWorker::watchSocket()
{
    // The counter counts raw bytes on the socket. service() and takeFromSocket() compare its
    // values before and after a call to learn whether anything was read.
    ssh_set_counters(m_session, &m_socketCounter, nullptr);
    const qintptr socket = ssh_get_fd(m_session);
    m_readable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    m_writable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
    // A socket is writable nearly all the time, so this notifier would fire without end; service()
    // turns it on only while libssh has bytes left to send.
    m_writable->setEnabled(false);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &SshWorker::service);
    connect(m_writable.get(), &QSocketNotifier::activated, this, &SshWorker::service);
}

// Queued rather than called directly, so it can be used from inside a round or a callback without
// nesting rounds. The flag folds several calls into one round until service() clears it.
void SshWorker::wake()
{
    if (m_roundAsked || !m_session)
        return;
    m_roundAsked = true;
    QMetaObject::invokeMethod(this, &SshWorker::service, Qt::QueuedConnection);
}

// True means one slot of m_budget is now taken and the caller has to see that it is given back. On
// refusal the reason has already been passed on and no slot is held.
bool SshWorker::takeChannel(const std::function<void(const QString &)> &refused)
{
    if (!m_session) {
        refused(kNotConnected);
        return false;
    }
    if (!m_budget.take()) {
        refused(ChannelBudget::spentText());
        return false;
    }
    return true;
}

void SshWorker::openChannel(std::unique_ptr<ChannelOpener> opener)
{
    m_openings.push_back(std::move(opener));
    wake();
}

void SshWorker::openShell(const QString &terminalType, int columns, int rows, const ShellEnvironment &environment,
                          std::function<void(Status)> done)
{
    if (!takeChannel([&](const QString &why) { done(Status::failure(why)); }))
        return;
    // Runs when the opener has finished, with the slot from takeChannel() still held: a failure
    // returns it here, while a success keeps it until advanceShell() sees the shell end.
    auto opened = [this, done](Result<ssh_channel> channel) {
        if (!channel) {
            m_budget.giveBack();
            done(Status::failure(channel.error()));
            return;
        }
        m_shell = std::make_unique<ChannelPipe>(channel.value());
        done({});
    };
    openChannel(ChannelOpener::shell(m_session, terminalType, columns, rows, environment, std::move(opened)));
}

// Tries to send at once to keep typing quick; the round asked for afterwards moves on whatever did
// not fit. Input without an open shell is dropped.
void SshWorker::writeShell(const QByteArray &data)
{
    if (!m_shell)
        return;
    m_shell->queue(data);
    m_shell->flush();
    wake();
}

void SshWorker::resizeShell(int columns, int rows)
{
    if (m_shell)
        ssh_channel_change_pty_size(m_shell->channel(), columns, rows);
}

// No slot is taken here: the queue was built on m_budget, and the command waits in it for a round
// to advance it.
void SshWorker::exec(const QString &command, qsizetype outputCap, ExecJob::Done done)
{
    if (!m_session) {
        done(Result<QByteArray>::failure(kNotConnected));
        return;
    }
    m_execs.add(std::make_unique<ExecJob>(command, outputCap, std::move(done)));
    wake();
}

void SshWorker::openSftp(std::function<void(Status)> done)
{
    // m_sftp lives exactly as long as the session, from a successful open() to shutdown(), so this
    // test also answers whether there is a connection.
    if (!m_sftp) {
        done(Status::failure(kNotConnected));
        return;
    }
    m_sftp->open(std::move(done));
    wake();
}

void SshWorker::listFolder(const QString &path, std::function<void(Result<QList<SftpEntry>>)> done)
{
    if (!m_sftp) {
        done(Result<QList<SftpEntry>>::failure(kNotConnected));
        return;
    }
    m_sftp->list(path, std::move(done));
    wake();
}

void SshWorker::sftpStatus(const SftpPacket &packet, std::function<void(Status)> done)
{
    if (!m_sftp) {
        done(Status::failure(kNotConnected));
        return;
    }
    m_sftp->request(packet, [done](Result<SftpReply> reply) { done(SftpService::statusOf(std::move(reply))); });
    wake();
}

void SshWorker::stat(const QString &path, std::function<void(Result<SftpEntry>)> done)
{
    if (!m_sftp) {
        done(Result<SftpEntry>::failure(kNotConnected));
        return;
    }
    m_sftp->stat(path, std::move(done));
    wake();
}

void SshWorker::readFile(const QString &path, SftpFileRead::Chunk chunk, SftpFileRead::Done done)
{
    if (!m_sftp) {
        done(Status::failure(kNotConnected));
        return;
    }
    // The caller's chunk hook returns nothing, while the reader expects a status for each piece;
    // the wrapper reports success each time so that the read goes on.
    SftpFileRead::start(
        *m_sftp, path,
        [chunk](QByteArray data) {
            chunk(std::move(data));
            return Status();
        },
        std::move(done));
}

void SshWorker::download(const QString &remotePath, const QString &localPath,
                         std::shared_ptr<TransferProgress> progress, SftpTransfer::Done done)
{
    if (!m_sftp) {
        done(Status::failure(kNotConnected));
        return;
    }
    SftpTransfer::download(*m_sftp, remotePath, localPath, std::move(progress), std::move(done));
}

void SshWorker::upload(const QString &localPath, const QString &remotePath, quint64 offset,
                       std::shared_ptr<TransferProgress> progress, SftpTransfer::Done done)
{
    if (!m_sftp) {
        done(Status::failure(kNotConnected));
        return;
    }
    SftpTransfer::upload(*m_sftp, localPath, remotePath, offset, std::move(progress), std::move(done));
}

void SshWorker::replaceFile(const QString &from, const QString &to, std::function<void(Status)> done)
{
    if (!m_sftp) {
        done(Status::failure(kNotConnected));
        return;
    }
    SftpReplace::run(*m_sftp, from, to, std::move(done));
}

void SshWorker::saveFile(const QString &localPath, const QString &remotePath, SftpSave::Done done)
{
    if (!m_sftp) {
        done(Result<SftpSave::Way>::failure(kNotConnected));
        return;
    }
    SftpSave::run(*m_sftp, localPath, remotePath, std::move(done));
}

void SshWorker::startLocalForward(const QString &listenHost, quint16 listenPort, const QString &targetHost,
                                  quint16 targetPort, ForwardDone done)
{
    if (!m_session) {
        done(Result<StartedForward>::failure(kNotConnected));
        return;
    }
    QHostAddress address;
    if (address.setAddress(listenHost)) {
        listenLocally(address, listenPort, targetHost, targetPort, done);
        return;
    }
    // Passing this as the context runs the answer on the worker's thread and drops it if the
    // worker is gone. The session may have closed during the lookup, hence the second check. Of
    // several addresses only the first is used.
    QHostInfo::lookupHost(listenHost, this, [=, this](const QHostInfo &info) {
        if (!m_session)
            done(Result<StartedForward>::failure(kConnectionClosed));
        else if (info.addresses().isEmpty())
            done(Result<StartedForward>::failure(kUnresolved.arg(listenHost, info.errorString())));
        else
            listenLocally(info.addresses().constFirst(), listenPort, targetHost, targetPort, done);
    });
}

void SshWorker::listenLocally(const QHostAddress &address, quint16 listenPort, const QString &targetHost,
                              quint16 targetPort, const ForwardDone &done)
{
    // The id is drawn before listening because the failure callback has to carry it. If listening
    // fails the number is simply skipped.
    const quint64 id = m_nextForwardId++;
    auto forward = std::make_unique<LocalForward>(m_session, m_forwardBudget, targetHost, targetPort, this,
                                                  [this] { wake(); }, connectionFailed(id));
    const Result<quint16> port = forward->listen(address, listenPort);
    if (!port) {
        done(Result<StartedForward>::failure(port.error()));
        return;
    }
    // Stored before done() reports the id, so that a stopForward() with it finds the forward.
    m_localForwards.emplace(id, std::move(forward));
    done(StartedForward{id, port.value()});
}

void SshWorker::startRemoteForward(const QString &bindHost, quint16 bindPort, const QString &localHost,
                                   quint16 localPort, ForwardDone done)
{
    if (!m_session) {
        done(Result<StartedForward>::failure(kNotConnected));
        return;
    }
    // Shared by the two callbacks below: the request writes the port the server chose into it, and
    // the completion reads it.
    auto bound = std::make_shared<int>(0);
    // The first callback may run several times until the server has answered, so it owns the host
    // bytes it points libssh to.
    m_globalRequests.push_back(std::make_unique<GlobalRequest>(
        [session = m_session, host = bindHost.toUtf8(), bindPort, bound] {
            return ssh_channel_listen_forward(session, host.constData(), bindPort, bound.get());
        },
        [=, this](const Status &outcome) {
            if (!outcome) {
                done(Result<StartedForward>::failure(kListenRefused.arg(bindHost).arg(bindPort).arg(outcome.error())));
                return;
            }
            // Port 0 asks the server to choose: with bindPort 0 and 40001 in bound the forward is
            // kept under 40001, while a request for 8080 keeps 8080. Incoming connections are
            // matched against this port.
            const quint16 port = bindPort == 0 ? quint16(*bound) : bindPort;
            const quint64 id = m_nextForwardId++;
            m_remoteForwards.emplace(id, std::make_unique<RemoteForward>(bindHost, port, localHost, localPort,
                                                                         m_forwardBudget, this, [this] { wake(); },
                                                                         connectionFailed(id)));
            done(StartedForward{id, port});
        }));
    wake();
}

// Both kinds of forward draw ids from one counter, so an id is in at most one map, and erasing an
// unknown one does nothing.
void SshWorker::stopForward(quint64 id)
{
    m_localForwards.erase(id);
    const auto remote = m_remoteForwards.find(id);
    if (remote == m_remoteForwards.end())
        return;
    // The cancel request copies the host and port out of the forward, so it has to be made before
    // the erase. Connections the server still opens in the meantime match no forward and are
    // refused.
    cancelRemoteForward(*remote->second);
    m_remoteForwards.erase(remote);
}

void SshWorker::cancelRemoteForward(const RemoteForward &forward)
{
    if (!m_session)
        return;
    // Goes through the same queue as the listen requests, so it is sent after those asked for
    // earlier. Nobody waits for the outcome, hence no callback.
    m_globalRequests.push_back(std::make_unique<GlobalRequest>(
        [session = m_session, host = forward.bindHost().toUtf8(), port = forward.boundPort()] {
            return ssh_channel_cancel_forward(session, host.constData(), port);
        },
        nullptr));
    wake();
}

ForwardTunnels::Failed SshWorker::connectionFailed(quint64 id)
{
    return [this, id](const QString &reason) { emit forwardConnectionFailed(id, reason); };
}

int SshWorker::onMessage(ssh_session, ssh_message message, void *worker)
{
    // 1 has libssh give the default answer, a refusal.
    return static_cast<SshWorker *>(worker)->takeForwardedChannel(message) ? 0 : 1;
}

bool SshWorker::takeForwardedChannel(ssh_message message)
{
    // Other messages are left to libssh's default answer, through the false returned here.
    if (ssh_message_type(message) != SSH_REQUEST_CHANNEL_OPEN ||
        ssh_message_subtype(message) != SSH_CHANNEL_FORWARDED_TCPIP)
        return false;
    const QString address = QString::fromUtf8(ssh_message_channel_request_open_destination(message));
    const int port = ssh_message_channel_request_open_destination_port(message);
    // The lookup comes before the budget in the test below, so a connection that matches no
    // forward never uses up a slot.
    const auto forward = std::find_if(m_remoteForwards.begin(), m_remoteForwards.end(), [&](const auto &entry) {
        return entry.second->serves(address, port);
    });
    // Only what we asked for is let in; past the budget the connection is refused, as a full server would.
    if (forward == m_remoteForwards.end() || !m_forwardBudget.take())
        return false;
    ssh_channel channel = ssh_message_channel_request_open_reply_accept(message);
    // The accept was tried and failed: the slot goes back, and true keeps libssh from sending its
    // default answer as well.
    if (!channel) {
        m_forwardBudget.giveBack();
        return true;
    }
    forward->second->take(channel);
    wake();
    return true;
}

void SshWorker::advanceForwards()
{
    for (const auto &[id, forward] : m_localForwards)
        forward->advance();
    for (const auto &[id, forward] : m_remoteForwards)
        forward->advance();
}

void SshWorker::openBridge(const QString &host, quint16 port, std::function<void(Result<qintptr>)> done)
{
    // Made before a slot is taken, so a failure here has none to return. It is shared because the
    // callback is stored in a std::function, which must be copyable, and a socket pair is moved
    // rather than copied.
    auto pair = std::make_shared<Result<SocketPair>>(SocketPair::create());
    if (!*pair) {
        done(Result<qintptr>::failure(kBridgeFailed.arg(pair->error())));
        return;
    }
    if (!takeChannel([&](const QString &why) { done(Result<qintptr>::failure(kBridgeFailed.arg(why))); }))
        return;
    openChannel(ChannelOpener::directTcpip(m_session, host, port, [this, pair, done](Result<ssh_channel> channel) {
        if (!channel) {
            m_budget.giveBack();
            done(Result<qintptr>::failure(kBridgeFailed.arg(channel.error())));
            return;
        }
        // The far end has to be taken out before the pair is moved into the bridge, which keeps
        // the near end.
        const qintptr farEnd = pair->value().takeFarEnd();
        m_bridges.push_back(std::make_unique<HopBridge>(std::make_unique<ChannelPipe>(channel.value()),
                                                        std::move(pair->value()), this, [this] { wake(); }));
        done(farEnd);
    }));
}

// One round. The order matters: the socket is emptied first so that the channels see what has
// arrived, and the choice to rest or watch comes last, because it depends on whether the channel
// work asked for another round.
void SshWorker::service()
{
    // Cleared before any work, so that a wake() during this round queues another one instead of
    // being swallowed.
    m_roundAsked = false;
    if (!m_session)
        return;
    const uint64_t before = m_socketCounter.in_bytes;
    // After end() the session and the SFTP service are gone, so nothing below may run.
    if (!takeFromSocket()) {
        end();
        return;
    }
    // Taken after the socket was read: a higher count later means that the channel work itself
    // pulled in packets.
    const uint64_t received = m_socketCounter.in_bytes;
    const quint64 followUps = ChannelPipe::followUpsOnThisThread();
    const int channelsUsed = m_budget.used() + m_forwardBudget.used();
    advanceOpenings();
    advanceGlobalRequests();
    advanceShell();
    m_execs.advance(m_session);
    m_sftp->advance();
    advanceForwards();
    advanceBridges();
    // Packets taken during the channel work, a read cut short and a write may each leave work in libssh's
    // buffers that no notifier announces, and a channel given back may be what a waiting connection needs.
    if (m_socketCounter.in_bytes != received || ChannelPipe::followUpsOnThisThread() != followUps ||
        m_budget.used() + m_forwardBudget.used() < channelsUsed)
        wake();
    restOrWatch(received - before);
    m_writable->setEnabled((ssh_get_poll_flags(m_session) & SSH_WRITE_PENDING) != 0);
    // The tick is touched only when the need changes, since starting a running timer again would
    // restart its interval. It calls service() too, so deadlines are noticed even when the server
    // stays silent.
    if (awaitsAnswer() != m_deadlineTick.isActive()) {
        if (m_deadlineTick.isActive())
            m_deadlineTick.stop();
        else
            m_deadlineTick.start();
    }
}

// Resting turns the read notifier off and lets m_gather start the next round. For example, 20 KiB
// of shell output in a round that read 21 KiB rests for 1 ms if no SFTP answer is due; 3 KiB goes
// straight back to watching, so typing is not delayed.
void SshWorker::restOrWatch(uint64_t taken)
{
    // A follow-up round comes first; the bytes it takes count towards this rest.
    if (m_roundAsked)
        return;
    // A round that stopped at its share left the socket holding more, and a file transfer waits for each
    // answer before it asks for more: neither gets a rest.
    const bool rest = m_streamed >= kStreamingBytes && taken < kRoundBytes && !m_sftp->waiting();
    m_streamed = 0;
    m_readable->setEnabled(!rest);
    if (rest)
        m_gather.start();
    else
        m_gather.stop();
}

// Polls without waiting until a poll brings less than a whole read: 4096, 4096 and then 1200 bytes
// end after the third. A steady stream is cut off at 256 KiB, 64 whole reads, so that it cannot
// starve the channels.
bool SshWorker::takeFromSocket()
{
    const uint64_t start = m_socketCounter.in_bytes;
    uint64_t before = 0;
    do {
        before = m_socketCounter.in_bytes;
        if (ssh_event_dopoll(m_event, 0) == SSH_ERROR || !ssh_is_connected(m_session))
            return false;
    } while (m_socketCounter.in_bytes - before >= kSocketRead && m_socketCounter.in_bytes - start < kRoundBytes);
    return true;
}

void SshWorker::advanceOpenings()
{
    // A finished opener is let go only after its callback, which may queue further work.
    for (std::size_t i = 0; i < m_openings.size();) {
        if (m_openings[i]->advance())
            m_openings.erase(m_openings.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

// Only the front request is advanced, so they go out one at a time and in order; the next one
// starts once the one before is done.
void SshWorker::advanceGlobalRequests()
{
    while (!m_globalRequests.empty() && m_globalRequests.front()->advance(m_session))
        m_globalRequests.pop_front();
}

bool SshWorker::awaitsAnswer() const
{
    return !m_openings.empty() || !m_globalRequests.empty() || m_sftp->waiting() || anyAwaits(m_localForwards) ||
           anyAwaits(m_remoteForwards);
}

// Reads first and tests for the end afterwards, so output read in the last round is pushed before
// shellClosed is emitted. While the shell is held the reading is skipped, but input is still
// flushed.
void SshWorker::advanceShell()
{
    if (!m_shell)
        return;
    if (!shellHeld()) {
        QByteArray errors;
        const QByteArray output = m_shell->readAvailable(&errors);
        m_shellFlow->queued += output.size() + errors.size();
        m_streamed += output.size() + errors.size();
        bool announce = false;
        if (!output.isEmpty())
            announce = m_shellFlow->output.push(output, false);
        // The push stands on the left of the || so that it runs even when the normal output has
        // already asked for an announcement.
        if (!errors.isEmpty())
            announce = m_shellFlow->output.push(errors, true) || announce;
        if (announce)
            emit shellOutputWaiting();
    }
    if (m_shell->flush() && !m_shell->atEnd())
        return;
    m_shell.reset();
    m_budget.giveBack();
    emit shellClosed();
}

// Holding leaves the output unread in libssh, so the channel's window is not topped up and the
// server has to stop sending. The flag goes back down if the queue was drained between the two
// looks.
bool SshWorker::shellHeld()
{
    if (m_shellFlow->queued <= ShellFlow::kMaxQueued)
        return false;
    // Set before looking again: a delivery in between sees it and wakes this worker.
    m_shellFlow->held = true;
    if (m_shellFlow->queued > ShellFlow::kMaxQueued)
        return true;
    m_shellFlow->held = false;
    return false;
}

void SshWorker::advanceBridges()
{
    // remove_if moves the living bridges forward over the ended ones. What is left behind may be
    // empty pointers, so the loop below only counts them: with three bridges of which the second
    // ended, the third moves up and one slot is given back.
    const auto ended = std::remove_if(m_bridges.begin(), m_bridges.end(),
                                      [](const std::unique_ptr<HopBridge> &bridge) { return !bridge->advance(); });
    for (auto bridge = ended; bridge != m_bridges.end(); ++bridge)
        m_budget.giveBack();
    m_bridges.erase(ended, m_bridges.end());
}

// The signal comes last, when the pending requests have been failed and the session is freed.
void SshWorker::end()
{
    shutdown();
    emit closed();
}

void SshWorker::shutdown()
{
    *m_abandoned = true;
    // The flag above is set even without a session. This return also makes a second call harmless,
    // such as the destructor's after end().
    if (!m_session)
        return;
    m_deadlineTick.stop();
    m_gather.stop();
    // The notifiers watch the session's socket, so they go before ssh_disconnect() closes it.
    m_readable.reset();
    m_writable.reset();
    // Work still waiting is told that the connection closed before it is dropped, so that its
    // callers are not left without an answer.
    for (const std::unique_ptr<ChannelOpener> &opener : m_openings)
        opener->fail(kConnectionClosed);
    m_openings.clear();
    for (const std::unique_ptr<GlobalRequest> &request : m_globalRequests)
        request->fail(kConnectionClosed);
    m_globalRequests.clear();
    m_execs.failAll(kConnectionClosed);
    m_sftp->failAll(kConnectionClosed);
    m_sftp.reset();
    // The shell, bridges and forwards hold channels that belong to the session, so they are
    // destroyed before ssh_free() releases it.
    m_shell.reset();
    m_bridges.clear();
    m_localForwards.clear();
    m_remoteForwards.clear();
    // The event refers to the session, which is therefore taken out of it before either is freed.
    ssh_event_remove_session(m_event, m_session);
    ssh_event_free(m_event);
    m_event = nullptr;
    ssh_disconnect(m_session);
    ssh_free(m_session);
    // Null is what the other methods and any round still queued test for, so they do nothing with
    // the freed session.
    m_session = nullptr;
}
