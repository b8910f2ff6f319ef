/*
 * Takes one command from opening a channel to the server's close, with m_stage recording where the
 * next round resumes. Each stage calls the next directly once its answer is there, so a quick
 * server can move a job through several stages in one round. The outcome goes to m_done, except
 * for a refused open, which is left in m_refusal for the caller to retry or fail.
 */
#include "core/ssh/exec_job.h"

namespace {

const QString kExecRefused = QStringLiteral("the command could not be started: %1");
const QString kOutputLost = QStringLiteral("the output of the command was cut off");
const QString kOutputTooLong = QStringLiteral("the command answered more than %1 MiB");

} // namespace

bool ExecJob::advance(ssh_session session)
{
    switch (m_stage) {
    case Stage::Opening:
        return open(session);
    case Stage::Requesting:
        return request(session);
    case Stage::Reading:
        return read();
    case Stage::Closing:
        return closing();
    }
    return false;
}

bool ExecJob::open(ssh_session session)
{
    // Made once per attempt; later rounds must repeat the open on the same channel.
    if (!m_pipe) {
        ssh_channel channel = ssh_channel_new(session);
        if (!channel)
            return failWithSession(session);
        m_pipe = std::make_unique<ChannelPipe>(channel);
    }
    const int code = ssh_channel_open_session(m_pipe->channel());
    if (code == SSH_AGAIN)
        return false;
    if (code != SSH_OK) {
        // The error text is copied first, then the refused channel is freed so that a retry begins
        // with a new one.
        m_refusal = kExecRefused.arg(QString::fromUtf8(ssh_get_error(session)));
        m_pipe.reset();
        return true;
    }
    m_stage = Stage::Requesting;
    return request(session);
}

bool ExecJob::request(ssh_session session)
{
    const int code = ssh_channel_request_exec(m_pipe->channel(), m_command.toUtf8().constData());
    if (code == SSH_AGAIN)
        return false;
    if (code != SSH_OK)
        return failWithSession(session);
    m_stage = Stage::Reading;
    return read();
}

bool ExecJob::read()
{
    m_output += m_pipe->readAvailable();
    // Output of exactly the cap still passes. A cap of 8388608 bytes is reported as 8 MiB.
    if (m_output.size() > m_outputCap) {
        m_output = QByteArray();
        fail(kOutputTooLong.arg(m_outputCap / (1024 * 1024)));
        // The rest is read and dropped until the server has seen the close.
        ssh_channel_close(m_pipe->channel());
        m_stage = Stage::Closing;
        return closing();
    }
    if (!m_pipe->atEnd())
        return false;
    // atEnd() is also true for a failed pipe, so this check keeps partial output from being
    // delivered as a success.
    if (m_pipe->failed()) {
        fail(kOutputLost);
        return true;
    }
    m_done(m_output);
    m_stage = Stage::Closing;
    return closing();
}

bool ExecJob::closing()
{
    m_pipe->readAvailable();
    return m_pipe->failed() || ssh_channel_is_closed(m_pipe->channel());
}

bool ExecJob::failWithSession(ssh_session session)
{
    fail(kExecRefused.arg(QString::fromUtf8(ssh_get_error(session))));
    return true;
}

// The pipe is already gone after a refusal, so the next round makes a new channel. A refusal left
// set would look like a fresh one to the queue.
void ExecJob::retry()
{
    m_refusal.clear();
    m_stage = Stage::Opening;
}

void ExecJob::fail(const QString &reason)
{
    m_done(Result<QByteArray>::failure(reason));
}
