#pragma once

#include "core/ssh/channel_pipe.h"
#include "core/ssh/step_deadline.h"

#include <QString>
#include <QTcpSocket>

#include <functional>
#include <memory>

// One connection of a port forward: a TCP socket joined to a direct-tcpip or forwarded-tcpip channel, both
// pumped on the worker. A side is not read while more than a limit of its bytes waits for the other side,
// so a slow reader holds back the sender through the SSH window or the TCP window. Each side's end is passed
// on: the socket's end as the channel's EOF, the channel's end as the socket's close once its bytes are out.
class ForwardTunnel
{
public:
    // The most bytes of one side held for the other.
    static constexpr qint64 kMaxBuffered = 1024 * 1024;

    // The socket is connected, or connecting (then it has a deadline).
    ForwardTunnel(std::unique_ptr<ChannelPipe> pipe, std::unique_ptr<QTcpSocket> socket, QObject *context,
                  const std::function<void()> &wake);
    ~ForwardTunnel();
    ForwardTunnel(const ForwardTunnel &) = delete;
    ForwardTunnel &operator=(const ForwardTunnel &) = delete;

    // False once the tunnel has ended.
    bool advance();
    // Why the socket never connected; empty otherwise.
    const QString &failure() const { return m_failure; }
    bool connecting() const;

private:
    bool connected();
    void toSocket();
    void fromSocket();

    std::unique_ptr<ChannelPipe> m_pipe;
    std::unique_ptr<QTcpSocket> m_socket;
    StepDeadline m_connectDeadline;
    bool m_connected = false;
    QString m_failure;
};
