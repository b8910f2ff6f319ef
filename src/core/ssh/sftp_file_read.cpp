#include "core/ssh/sftp_file_read.h"

#include "core/ssh/blocking_scope.h"

namespace {

constexpr uint32_t kRequestSize = 64 * 1024;
constexpr std::size_t kInFlight = 16;
// Replies taken in one round before the other channels get their turn.
constexpr int kRepliesPerRound = 8;
const QString kReadFailed = QStringLiteral("the file could not be read: %1");

} // namespace

SftpFileRead::SftpFileRead(sftp_file file, Chunk chunk, Done done)
    : m_file(file), m_chunk(std::move(chunk)), m_done(std::move(done))
{
    sftp_file_set_nonblocking(m_file);
}

SftpFileRead::~SftpFileRead()
{
    sftp_close(m_file);
}

bool SftpFileRead::advance(ssh_session session)
{
    for (int round = 0; round < kRepliesPerRound; ++round) {
        request();
        if (m_inFlight.empty())
            return finish({});
        if (!takeReply(session))
            return m_reported;
    }
    return m_reported;
}

void SftpFileRead::request()
{
    while (!m_atEnd && m_inFlight.size() < kInFlight) {
        const int id = sftp_async_read_begin(m_file, kRequestSize);
        if (id < 0) {
            fail(kReadFailed.arg(QStringLiteral("request refused")));
            return;
        }
        m_inFlight.push_back(uint32_t(id));
    }
}

bool SftpFileRead::takeReply(ssh_session session)
{
    if (m_reported)
        return false;
    QByteArray buffer(kRequestSize, Qt::Uninitialized);
    int count = 0;
    {
        // The file itself is non-blocking: this only waits for the rest of a reply that has begun to arrive.
        BlockingScope blocking(session);
        count = sftp_async_read(m_file, buffer.data(), kRequestSize, m_inFlight.front());
    }
    if (count == SSH_AGAIN)
        return false;
    m_inFlight.pop_front();
    if (count < 0) {
        fail(kReadFailed.arg(QString::fromUtf8(ssh_get_error(session))));
        return false;
    }
    if (count == 0) {
        m_atEnd = true;
        return true;
    }
    if (!m_atEnd) {
        buffer.truncate(count);
        m_chunk(buffer);
    }
    return true;
}

bool SftpFileRead::finish(Status outcome)
{
    if (!m_reported)
        m_done(std::move(outcome));
    m_reported = true;
    return true;
}

void SftpFileRead::fail(const QString &reason)
{
    finish(Status::failure(reason));
}
