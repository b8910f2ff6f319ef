#pragma once

#include <QByteArray>

#include <libssh/libssh.h>

// An open libssh channel read and written without blocking: output is taken as it comes, input waits in a
// buffer while the remote window is full. Frees the channel when it goes.
class ChannelPipe
{
public:
    explicit ChannelPipe(ssh_channel channel) : m_channel(channel) {}
    ~ChannelPipe();
    ChannelPipe(const ChannelPipe &) = delete;
    ChannelPipe &operator=(const ChannelPipe &) = delete;

    ssh_channel channel() const { return m_channel; }
    // What arrived on standard output since the last call, at most a fair share so other channels get a turn;
    // error output is drained into errors, or dropped when none is given.
    QByteArray readAvailable(QByteArray *errors = nullptr);
    void queue(const QByteArray &data) { m_pending += data; }
    // Sends what the window takes; false once the channel has failed.
    bool flush();
    void sendEof();
    bool atEnd() const;
    bool hasPending() const { return !m_pending.isEmpty(); }
    qsizetype pendingSize() const { return m_pending.size(); }
    bool failed() const { return m_failed; }
    // Bytes read or written by every pipe of the calling thread: a service round that moved any may have
    // left more in libssh's buffers, where no socket notifier sees them.
    static quint64 bytesMovedOnThisThread() { return s_moved; }

private:
    ssh_channel m_channel;
    QByteArray m_pending;
    bool m_failed = false;
    static thread_local quint64 s_moved;
};
