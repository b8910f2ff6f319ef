#include "core/ssh/channel_opener.h"

#include "core/ssh/blocking_scope.h"

namespace {

const QString kSessionRefused = QStringLiteral("the server refused a session channel");
const QString kPtyRefused = QStringLiteral("the server refused the pty");
const QString kShellRefused = QStringLiteral("the server refused the shell");
const QString kForwardRefused = QStringLiteral("the server refused a channel to %1:%2");
// The originator sent with direct-tcpip; servers only log it.
const char *const kOriginHost = "127.0.0.1";

} // namespace

Result<ssh_channel> ChannelOpener::failure(ssh_session session, ssh_channel channel, const QString &what)
{
    if (channel)
        ssh_channel_free(channel);
    return Result<ssh_channel>::failure(what + QStringLiteral(": ") + QString::fromUtf8(ssh_get_error(session)));
}

Result<ssh_channel> ChannelOpener::shell(ssh_session session, const QString &terminalType, int columns, int rows)
{
    BlockingScope blocking(session);
    ssh_channel channel = ssh_channel_new(session);
    if (!channel || ssh_channel_open_session(channel) != SSH_OK)
        return failure(session, channel, kSessionRefused);
    if (ssh_channel_request_pty_size(channel, terminalType.toUtf8().constData(), columns, rows) != SSH_OK)
        return failure(session, channel, kPtyRefused);
    if (ssh_channel_request_shell(channel) != SSH_OK)
        return failure(session, channel, kShellRefused);
    return channel;
}

Result<ssh_channel> ChannelOpener::directTcpip(ssh_session session, const QString &host, quint16 port)
{
    BlockingScope blocking(session);
    ssh_channel channel = ssh_channel_new(session);
    if (!channel || ssh_channel_open_forward(channel, host.toUtf8().constData(), port, kOriginHost, 0) != SSH_OK)
        return failure(session, channel, kForwardRefused.arg(host).arg(port));
    return channel;
}
