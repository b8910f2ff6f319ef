#include "core/ssh/hop_bridge.h"

namespace {

constexpr int kReadSize = 64 * 1024;
// While the next client is slow to take its bytes, the channel is left to fill its window.
constexpr int kMaxBuffered = 1024 * 1024;

} // namespace

bool HopBridge::advance()
{
    if (!toSocket() || !fromSocket() || !m_pipe->flush())
        return false;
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
        if (written == 0)
            return true;
        m_toSocket.remove(0, written);
    }
    return true;
}

bool HopBridge::fromSocket()
{
    char buffer[kReadSize];
    for (;;) {
        const qint64 count = m_pair.read(buffer, sizeof buffer);
        if (count == SocketPair::kClosed)
            return false;
        if (count == 0)
            return true;
        m_pipe->queue(QByteArray(buffer, count));
    }
}
