#include "core/ssh/channel_pipe.h"

#include <algorithm>

namespace {

constexpr int kReadSize = 64 * 1024;
// Above this a channel hands over to the next one and continues in the next round.
constexpr int kShare = 256 * 1024;

} // namespace

thread_local quint64 ChannelPipe::s_followUps = 0;

ChannelPipe::ChannelPipe(ssh_channel channel) : m_channel(channel)
{
    m_callbacks.userdata = this;
    m_callbacks.channel_data_function = &ChannelPipe::onData;
    ssh_callbacks_init(&m_callbacks);
    ssh_add_channel_callbacks(m_channel, &m_callbacks);
    // Output may have come with the channel's opening, before the callback was there to tell of it.
    for (int stream : {0, 1})
        m_held[stream] = uint32_t(std::max(0, ssh_channel_poll(m_channel, stream)));
}

ChannelPipe::~ChannelPipe()
{
    // A channel whose close is not yet answered outlives its free inside libssh, and must not call back here.
    ssh_remove_channel_callbacks(m_channel, &m_callbacks);
    if (!ssh_channel_is_closed(m_channel))
        ssh_channel_close(m_channel);
    ssh_channel_free(m_channel);
}

int ChannelPipe::onData(ssh_session, ssh_channel, void *, uint32_t length, int isStderr, void *pipe)
{
    // libssh offers everything it holds of the stream each time; it stays there until read.
    static_cast<ChannelPipe *>(pipe)->m_held[isStderr ? 1 : 0] = length;
    return 0;
}

int ChannelPipe::read(int stream, char *buffer, int size)
{
    if (m_held[stream] == 0)
        return 0;
    const int count = ssh_channel_read_nonblocking(m_channel, buffer, uint32_t(size), stream);
    if (count <= 0) {
        m_failed = m_failed || count == SSH_ERROR;
        m_held[stream] = 0;
        return 0;
    }
    m_held[stream] -= std::min(m_held[stream], uint32_t(count));
    return count;
}

QByteArray ChannelPipe::readAvailable(QByteArray *errors)
{
    QByteArray output;
    char buffer[kReadSize];
    for (int count; output.size() < kShare && (count = read(0, buffer, sizeof buffer)) > 0;)
        output.append(buffer, count);
    if (m_held[0] > 0)
        ++s_followUps;
    for (int count; (count = read(1, buffer, sizeof buffer)) > 0;) {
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
    if (written > 0)
        ++s_followUps;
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
