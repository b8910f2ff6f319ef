#pragma once

#include "core/ssh/channel_pipe.h"
#include "platform/socket_pair.h"

#include <memory>

// Carries the next hop of a jump chain: its client speaks SSH over the far end of a socket pair, and this
// pumps the near end through a direct-tcpip channel of this connection.
class HopBridge
{
public:
    HopBridge(std::unique_ptr<ChannelPipe> pipe, SocketPair pair) : m_pipe(std::move(pipe)), m_pair(std::move(pair)) {}

    // False once either side has ended.
    bool advance();

private:
    bool toSocket();
    bool fromSocket();

    std::unique_ptr<ChannelPipe> m_pipe;
    SocketPair m_pair;
    QByteArray m_toSocket;
};
