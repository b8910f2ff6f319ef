#pragma once

#include "base/result.h"
#include "core/ssh/channel_pipe.h"

#include <QString>

#include <functional>
#include <memory>

// One command run on its own channel. It never blocks: each round of the service loop moves it on by what
// the server has answered, because the monitor and the directory tracker run several of these a second.
class ExecJob
{
public:
    using Done = std::function<void(Result<QByteArray> output)>;

    ExecJob(QString command, qsizetype outputCap, Done done)
        : m_command(std::move(command)), m_outputCap(outputCap), m_done(std::move(done))
    {
    }

    // True once the job has reported its outcome and the server has closed its channel: sshd counts
    // a session until then, and opening another too early would exceed its limit.
    bool advance(ssh_session session);
    void fail(const QString &reason);
    // Set when the server refused to open the channel; nothing is reported yet, so the queue can
    // try again once another of its channels has closed.
    const QString &refusal() const { return m_refusal; }
    void retry();

private:
    enum class Stage { Opening, Requesting, Reading, Closing };

    bool open(ssh_session session);
    bool request(ssh_session session);
    bool read();
    bool closing();
    bool failWithSession(ssh_session session);

    QString m_command;
    qsizetype m_outputCap;
    Done m_done;
    Stage m_stage = Stage::Opening;
    std::unique_ptr<ChannelPipe> m_pipe;
    QByteArray m_output;
    QString m_refusal;
};
