#include "core/ssh/channel_pipe.h"

namespace {

constexpr int kReadSize = 64 * 1024;
// Above this a channel hands over to the next one and continues in the next round.
constexpr int kShare = 256 * 1024;

} // namespace

thread_local quint64 ChannelPipe::s_moved = 0;

ChannelPipe::~ChannelPipe()
{
    if (!ssh_channel_is_closed(m_channel))
        ssh_channel_close(m_channel);
    ssh_channel_free(m_channel);
}

QByteArray ChannelPipe::readAvailable(QByteArray *errors)
{
    QByteArray output;
    char buffer[kReadSize];
    while (output.size() < kShare) {
        const int count = ssh_channel_read_nonblocking(m_channel, buffer, sizeof buffer, 0);
        if (count <= 0) {
            m_failed = m_failed || count == SSH_ERROR;
            break;
        }
        output.append(buffer, count);
        s_moved += quint64(count);
    }
    for (int count; (count = ssh_channel_read_nonblocking(m_channel, buffer, sizeof buffer, 1)) > 0;) {
        s_moved += quint64(count);
        if (errors)
            errors->append(buffer, count);
    }
    return output;
}

bool ChannelPipe::flush()
{
    if (m_pending.isEmpty() || m_failed)
        return !m_failed;
    const int written = ssh_channel_write(m_channel, m_pending.constData(), uint32_t(m_pending.size()));
    if (written == SSH_ERROR) {
        m_failed = true;
        return false;
    }
    m_pending.remove(0, written);
    s_moved += quint64(written);
    return true;
}

void ChannelPipe::sendEof()
{
    ssh_channel_send_eof(m_channel);
}

bool ChannelPipe::atEnd() const
{
    if (m_failed || ssh_channel_is_closed(m_channel))
        return true;
    return ssh_channel_is_eof(m_channel) && ssh_channel_poll(m_channel, 0) <= 0;
}
