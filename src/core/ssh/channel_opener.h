#pragma once

#include "core/common/result.h"

#include <libssh/libssh.h>

// Opens the long-lived channels: one round trip each, taken in blocking mode, so no state has to be kept
// between rounds of the service loop.
class ChannelOpener
{
public:
    static Result<ssh_channel> shell(ssh_session session, const QString &terminalType, int columns, int rows);
    static Result<ssh_channel> directTcpip(ssh_session session, const QString &host, quint16 port);

private:
    static Result<ssh_channel> failure(ssh_session session, ssh_channel channel, const QString &what);
};
