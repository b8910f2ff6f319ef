/*
 * Moves bytes between a channel pipe and the near end of a socket pair, holding back each
 * direction when its buffer is full. Each round pumps both ways, flushes the channel and then sets
 * the notifiers to match what is still waiting.
 */
#include "core/ssh/hop_bridge.h"

namespace {

constexpr int kReadSize = 64 * 1024;
// While the next client is slow to take its bytes, the channel is left to fill its window.
constexpr int kMaxBuffered = 1024 * 1024;

} // namespace

HopBridge::HopBridge(std::unique_ptr<ChannelPipe> pipe, SocketPair pair, QObject *context,
                     const std::function<void()> &wake)
    : m_pipe(std::move(pipe)), m_pair(std::move(pair)), m_readable(m_pair.nearEnd(), QSocketNotifier::Read),
      m_writable(m_pair.nearEnd(), QSocketNotifier::Write)
{
    // A socket with room is writable all the time, so this notifier would wake the worker
    // constantly if left on with nothing to send.
    m_writable.setEnabled(false);
    QObject::connect(&m_readable, &QSocketNotifier::activated, context, wake);
    QObject::connect(&m_writable, &QSocketNotifier::activated, context, wake);
}

bool HopBridge::advance()
{
    if (!toSocket() || !fromSocket() || !m_pipe->flush())
        return false;
    // While the channel's window is full, the next hop's bytes wait in its socket.
    m_readable.setEnabled(m_pipe->pendingSize() < kMaxBuffered);
    m_writable.setEnabled(!m_toSocket.isEmpty());
    // When the channel has ended, the bridge stays until its last bytes are in the socket.
    return !m_pipe->atEnd() || !m_toSocket.isEmpty();
}

bool HopBridge::toSocket()
{
    if (m_toSocket.size() < kMaxBuffered)
        m_toSocket += m_pipe->readAvailable();
    while (!m_toSocket.isEmpty()) {
        const qint64 written = m_pair.write(m_toSocket.constData(), m_toSocket.size());
        if (written == SocketPair::kClosed)
            return false;
        // No room now: the rest stays in m_toSocket, and advance() turns on the write notifier for
        // it.
        if (written == 0)
            return true;
        m_toSocket.remove(0, written);
    }
    return true;
}

bool HopBridge::fromSocket()
{
    char buffer[kReadSize];
    while (m_pipe->pendingSize() < kMaxBuffered) {
        const qint64 count = m_pair.read(buffer, sizeof buffer);
        if (count == SocketPair::kClosed)
            return false;
        // Nothing more to read at present, which is not an end; only kClosed is.
        if (count == 0)
            return true;
        m_pipe->queue(QByteArray(buffer, count));
    }
    return true;
}
