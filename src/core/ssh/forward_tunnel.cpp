/*
 * Joins a socket and a channel pipe, moving bytes both ways whenever advance() is called. Socket
 * signals only call wake; the pumping itself happens in advance(). Nothing is pumped until
 * connected() has seen the socket connect, and a failure text set there ends the tunnel.
 */
#include "core/ssh/forward_tunnel.h"

namespace {

constexpr qint64 kReadSize = 64 * 1024;

} // namespace

ForwardTunnel::ForwardTunnel(std::unique_ptr<ChannelPipe> pipe, std::unique_ptr<QTcpSocket> socket,
                             QObject *context, const std::function<void()> &wake)
    : m_pipe(std::move(pipe)), m_socket(std::move(socket))
{
    // Past this Qt stops reading the socket, and the peer's TCP window fills.
    m_socket->setReadBufferSize(kMaxBuffered);
    QObject::connect(m_socket.get(), &QTcpSocket::readyRead, context, wake);
    QObject::connect(m_socket.get(), &QTcpSocket::bytesWritten, context, wake);
    QObject::connect(m_socket.get(), &QTcpSocket::stateChanged, context, wake);
}

ForwardTunnel::~ForwardTunnel()
{
    // Signals are cut first, so the state change caused by abort() does not call wake during
    // destruction.
    m_socket->disconnect();
    m_socket->abort();
}

bool ForwardTunnel::connecting() const
{
    return !m_connected && m_failure.isEmpty();
}

bool ForwardTunnel::connected()
{
    if (m_connected)
        return true;
    const QAbstractSocket::SocketState state = m_socket->state();
    if (state == QAbstractSocket::ConnectedState) {
        m_connected = true;
        return true;
    }
    // Unconnected before ever having been connected means that the attempt failed.
    if (state == QAbstractSocket::UnconnectedState)
        m_failure = m_socket->errorString();
    else if (m_connectDeadline.expired())
        m_failure = StepDeadline::timedOutText();
    return false;
}

bool ForwardTunnel::advance()
{
    if (!connected())
        return m_failure.isEmpty();
    // Both directions run before the flush, so bytes just taken from the socket can leave in the
    // same round.
    toSocket();
    fromSocket();
    if (!m_pipe->flush())
        return false;
    if (m_socket->state() == QAbstractSocket::UnconnectedState && m_socket->bytesAvailable() == 0) {
        // What the socket sent before it closed still goes out, then the channel hears of the end.
        if (m_pipe->hasPending())
            return true;
        m_pipe->sendEof();
        return false;
    }
    if (m_pipe->atEnd()) {
        // Closes once the bytes it holds are written.
        if (m_socket->state() == QAbstractSocket::ConnectedState)
            m_socket->disconnectFromHost();
        // With nothing left to write the socket may close at once, which ends the tunnel now;
        // otherwise it stays until the bytes are out.
        return m_socket->state() != QAbstractSocket::UnconnectedState;
    }
    return true;
}

void ForwardTunnel::toSocket()
{
    if (m_socket->state() != QAbstractSocket::ConnectedState || m_socket->bytesToWrite() >= kMaxBuffered)
        return;
    const QByteArray data = m_pipe->readAvailable();
    if (!data.isEmpty())
        m_socket->write(data);
}

void ForwardTunnel::fromSocket()
{
    // The limit is checked before each read, so it can be passed by less than one read: 1048575
    // pending bytes plus 65536 make 1114111.
    while (m_pipe->pendingSize() < kMaxBuffered && m_socket->bytesAvailable() > 0)
        m_pipe->queue(m_socket->read(kReadSize));
}
