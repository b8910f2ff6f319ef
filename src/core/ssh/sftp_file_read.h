#pragma once

#include "core/common/result.h"

#include <libssh/sftp.h>

#include <deque>
#include <functional>

// Reads one remote file with several requests in flight, which is what brings SFTP near the line's rate,
// and takes each reply only once it has arrived, so the shell on the same connection keeps flowing.
class SftpFileRead
{
public:
    using Chunk = std::function<void(QByteArray chunk)>;
    using Done = std::function<void(Status outcome)>;

    SftpFileRead(sftp_file file, Chunk chunk, Done done);
    ~SftpFileRead();
    SftpFileRead(const SftpFileRead &) = delete;
    SftpFileRead &operator=(const SftpFileRead &) = delete;

    // True once the read has reported its outcome.
    bool advance(ssh_session session);
    void fail(const QString &reason);

private:
    void request();
    // False when the oldest reply has not arrived yet.
    bool takeReply(ssh_session session);
    bool finish(Status outcome);

    sftp_file m_file;
    Chunk m_chunk;
    Done m_done;
    std::deque<uint32_t> m_inFlight;
    bool m_atEnd = false;
    bool m_reported = false;
};
