#pragma once

#include "core/ssh/channel_pipe.h"
#include "platform/socket_pair.h"

#include <QSocketNotifier>

#include <functional>
#include <memory>

// Carries the next hop of a jump chain: its client speaks SSH over the far end of a socket pair, and this
// pumps the near end through a direct-tcpip channel of this connection. Notifiers on the near end wake the
// worker when the next hop has written, or has room again for what is waiting for it.
class HopBridge
{
public:
    HopBridge(std::unique_ptr<ChannelPipe> pipe, SocketPair pair, QObject *context, const std::function<void()> &wake);

    // False once either side has ended.
    bool advance();

private:
    bool toSocket();
    bool fromSocket();

    std::unique_ptr<ChannelPipe> m_pipe;
    SocketPair m_pair;
    QByteArray m_toSocket;
    // After the pair, so they go before its handle is closed.
    QSocketNotifier m_readable;
    QSocketNotifier m_writable;
};
