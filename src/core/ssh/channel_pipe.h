#pragma once

#include <QByteArray>

#include <libssh/callbacks.h>
#include <libssh/libssh.h>

// An open libssh channel read and written without blocking: output is taken as it comes, input waits in a
// buffer while the remote window is full. Frees the channel when it goes.
class ChannelPipe
{
public:
    explicit ChannelPipe(ssh_channel channel);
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
    // Writes, and reads that stopped at their share, by every pipe of the calling thread: a service round that
    // made any may have left work that no socket notifier will announce.
    static quint64 followUpsOnThisThread() { return s_followUps; }

private:
    static int onData(ssh_session, ssh_channel, void *data, uint32_t length, int isStderr, void *pipe);
    int read(int stream, char *buffer, int size);

    ssh_channel m_channel;
    ssh_channel_callbacks_struct m_callbacks{};
    // What libssh holds of each stream (output, errors), as its data callback last told: a read goes no
    // further, since reading an empty stream makes libssh poll the socket.
    uint32_t m_held[2] = {};
    QByteArray m_pending;
    bool m_failed = false;
    static thread_local quint64 s_followUps;
};
