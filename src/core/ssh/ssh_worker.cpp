#include "core/ssh/ssh_worker.h"

#include "core/ssh/blocking_scope.h"
#include "core/ssh/channel_opener.h"
#include "core/ssh/ssh_login.h"

#include <QTimer>

#include <algorithm>

namespace {

// How long one poll may wait while nothing is in progress; it also bounds how late queued input is sent.
constexpr int kIdlePollMs = 5;
constexpr int kBusyPollMs = 1;
const QString kNotConnected = QStringLiteral("the connection is not open");
const QString kConnectionClosed = QStringLiteral("the connection was closed");
const QString kListenRefused = QStringLiteral("the server refused to listen on %1:%2: %3");
const QString kBridgeFailed = QStringLiteral("the jump host could not carry the next hop: %1");

} // namespace

SshWorker::SshWorker(QString knownHostsPath, SshPrompts prompts, QObject *uiContext,
                     std::shared_ptr<std::atomic_bool> abandoned)
    : m_knownHostsPath(std::move(knownHostsPath)), m_abandoned(std::move(abandoned)),
      m_questions(std::move(prompts), uiContext, *m_abandoned),
      m_forwards(
          m_budget, [this](quint64 id, const QByteArray &data) { emit forwardData(id, data); },
          [this](quint64 id) { emit forwardClosed(id); })
{
}

SshWorker::~SshWorker()
{
    shutdown();
}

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
    emit authenticated();
    QTimer::singleShot(0, this, &SshWorker::service);
}

Result<ssh_channel> SshWorker::takeChannel(const std::function<Result<ssh_channel>()> &open)
{
    if (!m_session)
        return Result<ssh_channel>::failure(kNotConnected);
    if (!m_budget.take())
        return Result<ssh_channel>::failure(ChannelBudget::spentText());
    Result<ssh_channel> channel = open();
    if (!channel)
        m_budget.giveBack();
    return channel;
}

void SshWorker::openShell(const QString &terminalType, int columns, int rows, std::function<void(Status)> done)
{
    const Result<ssh_channel> channel =
        takeChannel([&] { return ChannelOpener::shell(m_session, terminalType, columns, rows); });
    if (!channel) {
        done(Status::failure(channel.error()));
        return;
    }
    m_shell = std::make_unique<ChannelPipe>(channel.value());
    done({});
}

void SshWorker::writeShell(const QByteArray &data)
{
    if (m_shell)
        m_shell->queue(data);
}

void SshWorker::resizeShell(int columns, int rows)
{
    if (m_shell)
        ssh_channel_change_pty_size(m_shell->channel(), columns, rows);
}

void SshWorker::exec(const QString &command, ExecJob::Done done)
{
    if (!m_session) {
        done(Result<QByteArray>::failure(kNotConnected));
        return;
    }
    m_execs.add(std::make_unique<ExecJob>(command, std::move(done)));
}

void SshWorker::openSftp(std::function<void(Status)> done)
{
    if (!m_sftp) {
        done(Status::failure(kNotConnected));
        return;
    }
    done(m_sftp->open());
}

void SshWorker::listFolder(const QString &path, std::function<void(Result<QList<SftpEntry>>)> done)
{
    if (!m_sftp) {
        done(Result<QList<SftpEntry>>::failure(kNotConnected));
        return;
    }
    done(m_sftp->list(path));
}

void SshWorker::readFile(const QString &path, SftpFileRead::Chunk chunk, SftpFileRead::Done done)
{
    if (!m_sftp) {
        done(Status::failure(kNotConnected));
        return;
    }
    m_sftp->read(path, std::move(chunk), std::move(done));
}

void SshWorker::openForward(const QString &host, quint16 port, std::function<void(Result<quint64>)> done)
{
    const Result<ssh_channel> channel = takeChannel([&] { return ChannelOpener::directTcpip(m_session, host, port); });
    if (!channel) {
        done(Result<quint64>::failure(channel.error()));
        return;
    }
    done(m_forwards.add(channel.value()));
}

void SshWorker::writeForward(quint64 id, const QByteArray &data)
{
    m_forwards.write(id, data);
}

void SshWorker::closeForward(quint64 id)
{
    m_forwards.close(id);
}

void SshWorker::listenForward(const QString &address, quint16 port, std::function<void(Result<quint16>)> done)
{
    if (!m_session) {
        done(Result<quint16>::failure(kNotConnected));
        return;
    }
    int bound = 0;
    int code = SSH_ERROR;
    {
        BlockingScope blocking(m_session);
        code = ssh_channel_listen_forward(m_session, address.toUtf8().constData(), port, &bound);
    }
    if (code != SSH_OK) {
        done(Result<quint16>::failure(kListenRefused.arg(address).arg(port).arg(QString::fromUtf8(ssh_get_error(m_session)))));
        return;
    }
    ++m_listening;
    done(port == 0 ? quint16(bound) : port);
}

void SshWorker::cancelListen(const QString &address, quint16 port)
{
    if (!m_session)
        return;
    BlockingScope blocking(m_session);
    if (ssh_channel_cancel_forward(m_session, address.toUtf8().constData(), port) == SSH_OK)
        --m_listening;
}

void SshWorker::acceptForwards()
{
    if (m_listening == 0)
        return;
    int port = 0;
    while (ssh_channel channel = ssh_channel_open_forward_port(m_session, 0, &port, nullptr, nullptr)) {
        // Past the budget the connection is refused, as a full server would.
        if (!m_budget.take()) {
            ssh_channel_close(channel);
            ssh_channel_free(channel);
            continue;
        }
        emit forwardAccepted(m_forwards.add(channel), quint16(port));
    }
}

void SshWorker::openBridge(const QString &host, quint16 port, std::function<void(Result<qintptr>)> done)
{
    Result<SocketPair> pair = SocketPair::create();
    if (!pair) {
        done(Result<qintptr>::failure(kBridgeFailed.arg(pair.error())));
        return;
    }
    const Result<ssh_channel> channel = takeChannel([&] { return ChannelOpener::directTcpip(m_session, host, port); });
    if (!channel) {
        done(Result<qintptr>::failure(kBridgeFailed.arg(channel.error())));
        return;
    }
    const qintptr farEnd = pair.value().takeFarEnd();
    m_bridges.push_back(std::make_unique<HopBridge>(std::make_unique<ChannelPipe>(channel.value()), std::move(pair.value())));
    done(farEnd);
}

void SshWorker::service()
{
    if (!m_session)
        return;
    if (ssh_event_dopoll(m_event, hasWork() ? kBusyPollMs : kIdlePollMs) == SSH_ERROR || !ssh_is_connected(m_session)) {
        end();
        return;
    }
    advanceShell();
    m_execs.advance(m_session);
    m_sftp->advance();
    acceptForwards();
    m_forwards.advance();
    advanceBridges();
    QTimer::singleShot(0, this, &SshWorker::service);
}

void SshWorker::advanceShell()
{
    if (!m_shell)
        return;
    QByteArray errors;
    const QByteArray output = m_shell->readAvailable(&errors);
    // While output flows the next poll does not wait: the server is held up by our window, not by us.
    m_shellFlowing = !output.isEmpty();
    if (m_shellFlowing)
        emit shellOutput(output);
    if (!errors.isEmpty())
        emit shellErrorOutput(errors);
    if (m_shell->flush() && !m_shell->atEnd())
        return;
    m_shell.reset();
    m_budget.giveBack();
    emit shellClosed();
}

void SshWorker::advanceBridges()
{
    const auto ended = std::remove_if(m_bridges.begin(), m_bridges.end(),
                                      [](const std::unique_ptr<HopBridge> &bridge) { return !bridge->advance(); });
    for (auto bridge = ended; bridge != m_bridges.end(); ++bridge)
        m_budget.giveBack();
    m_bridges.erase(ended, m_bridges.end());
}

bool SshWorker::hasWork() const
{
    return (m_shell && (m_shell->hasPending() || m_shellFlowing)) || m_execs.busy() || m_sftp->busy() || !m_bridges.empty();
}

void SshWorker::end()
{
    shutdown();
    emit closed();
}

void SshWorker::shutdown()
{
    *m_abandoned = true;
    if (!m_session)
        return;
    m_execs.failAll(kConnectionClosed);
    m_sftp->failAll(kConnectionClosed);
    m_sftp.reset();
    m_shell.reset();
    m_bridges.clear();
    m_forwards.clear();
    ssh_event_remove_session(m_event, m_session);
    ssh_event_free(m_event);
    m_event = nullptr;
    ssh_disconnect(m_session);
    ssh_free(m_session);
    m_session = nullptr;
}
