/*
 * Opens a channel by running a prepared list of libssh calls in order on one new channel. The
 * factory functions fill the list for a shell, a forward or a subsystem, and advance() repeats the
 * call at m_next while it answers SSH_AGAIN, then goes on to the next. One deadline covers the
 * whole list. The opener owns the channel until the last call succeeds, when it passes to the Done
 * callback.
 */
#include "core/ssh/channel_opener.h"

namespace {

const QString kSession = QStringLiteral("a session channel");
const QString kPty = QStringLiteral("the pty");
const QString kShell = QStringLiteral("the shell");
const QString kVariable = QStringLiteral("the variable %1");
const QString kForward = QStringLiteral("a channel to %1:%2");
const QString kRefused = QStringLiteral("the server refused %1: %2");
// The request is the first argument and the reason the second, so the finished text starts with
// the reason.
const QString kNoAnswer = QStringLiteral("%2 (asked for %1)");
// The originator sent with direct-tcpip; servers only log it.
const char *const kOriginHost = "127.0.0.1";

} // namespace

ChannelOpener::ChannelOpener(ssh_session session, std::vector<Request> requests, Done done)
    : m_session(session), m_channel(ssh_channel_new(session)), m_requests(std::move(requests)), m_done(std::move(done))
{
}

ChannelOpener::~ChannelOpener()
{
    // Null when ssh_channel_new failed or when advance() has handed the channel on.
    if (m_channel)
        ssh_channel_free(m_channel);
}

std::unique_ptr<ChannelOpener> ChannelOpener::shell(ssh_session session, const QString &terminalType, int columns,
                                                    int rows, const ShellEnvironment &environment, Done done)
{
    // The lambda below keeps its own copy of these bytes, because it runs, perhaps several times,
    // after this function has returned.
    const QByteArray type = terminalType.toUtf8();
    std::vector<Request> requests{
        {[](ssh_channel channel) { return ssh_channel_open_session(channel); }, kSession},
        {[type, columns, rows](ssh_channel channel) {
             return ssh_channel_request_pty_size(channel, type.constData(), columns, rows);
         },
         kPty},
    };
    for (const std::pair<QByteArray, QByteArray> &variable : environment) {
        requests.push_back({[variable](ssh_channel channel) {
                                return ssh_channel_request_env(channel, variable.first.constData(),
                                                               variable.second.constData());
                            },
                            kVariable.arg(QString::fromUtf8(variable.first)), true});
    }
    // Comes last, since the pty and the variables have to be in place before the shell starts.
    requests.push_back({[](ssh_channel channel) { return ssh_channel_request_shell(channel); }, kShell});
    return std::unique_ptr<ChannelOpener>(new ChannelOpener(session, std::move(requests), std::move(done)));
}

std::unique_ptr<ChannelOpener> ChannelOpener::directTcpip(ssh_session session, const QString &host, quint16 port,
                                                          Done done)
{
    const QByteArray address = host.toUtf8();
    std::vector<Request> requests{
        {[address, port](ssh_channel channel) {
             // The port is captured by value for the repeated calls. In failure texts, host db and
             // port 5432 read "a channel to db:5432".
             return ssh_channel_open_forward(channel, address.constData(), port, kOriginHost, 0);
         },
         kForward.arg(host).arg(port)},
    };
    return std::unique_ptr<ChannelOpener>(new ChannelOpener(session, std::move(requests), std::move(done)));
}

std::unique_ptr<ChannelOpener> ChannelOpener::subsystem(ssh_session session, const QString &name,
                                                        const QString &what, Done done)
{
    const QByteArray subsystem = name.toUtf8();
    std::vector<Request> requests{
        {[](ssh_channel channel) { return ssh_channel_open_session(channel); }, kSession},
        {[subsystem](ssh_channel channel) { return ssh_channel_request_subsystem(channel, subsystem.constData()); },
         what},
    };
    return std::unique_ptr<ChannelOpener>(new ChannelOpener(session, std::move(requests), std::move(done)));
}

bool ChannelOpener::advance()
{
    // The constructor has no way to report that ssh_channel_new failed, so the first round does.
    if (!m_channel) {
        fail(kRefused.arg(kSession, QString::fromUtf8(ssh_get_error(m_session))));
        return true;
    }
    // Requests answered at once are worked through in the same round; only SSH_AGAIN waits for the
    // next.
    while (m_next < m_requests.size()) {
        const int code = m_requests[m_next].call(m_channel);
        if (code == SSH_AGAIN) {
            // Checked only while no answer is there, so an answer that comes late still counts.
            if (!m_deadline.expired())
                return false;
            fail(kNoAnswer.arg(m_requests[m_next].what, StepDeadline::timedOutText()));
            return true;
        }
        // An optional request that ends in any other code is skipped like a granted one.
        if (code != SSH_OK && !m_requests[m_next].optional) {
            fail(kRefused.arg(m_requests[m_next].what, QString::fromUtf8(ssh_get_error(m_session))));
            return true;
        }
        ++m_next;
    }
    // Cleared before the callback, so the destructor does not free a channel that now belongs to
    // the receiver.
    ssh_channel channel = m_channel;
    m_channel = nullptr;
    m_done(channel);
    return true;
}

void ChannelOpener::fail(const QString &reason)
{
    // The callback is emptied before it runs, so a second fail() reports nothing.
    if (m_done)
        std::exchange(m_done, nullptr)(Result<ssh_channel>::failure(reason));
}
