#pragma once

#include "base/result.h"
#include "core/ssh/sftp_reply.h"
#include "core/ssh/transfer_progress.h"

#include <QFile>

#include <functional>
#include <memory>

class SftpService;

// Writes one local file to a remote path with several writes in flight; the local file is read as the
// replies make room. From an offset above 0 it goes on with a remote file that already holds the bytes
// before it. The write has succeeded only once the server has closed the file. It lives as long as a reply
// for it is awaited.
class SftpFileWrite : public std::enable_shared_from_this<SftpFileWrite>
{
public:
    using Done = std::function<void(Status outcome)>;

    // How the remote file is opened, and whether it reaches the server's disk before it is closed.
    struct Target
    {
        QString path;
        quint32 openFlags = 0;
        bool sync = false;
    };

    // The source is open and positioned at offset.
    static void start(SftpService &service, std::unique_ptr<QFile> source, const QString &path, quint64 offset,
                      std::shared_ptr<TransferProgress> progress, Done done);
    // Writes the whole source over what the remote file holds, keeping the file itself: its owner, mode and
    // links stay, and a file that is not there is created.
    static void overwrite(SftpService &service, std::unique_ptr<QFile> source, const QString &path, Done done);

    SftpFileWrite(SftpService &service, std::unique_ptr<QFile> source, Target target, quint64 offset,
                  std::shared_ptr<TransferProgress> progress, Done done);

private:
    static void begin(std::shared_ptr<SftpFileWrite> write);
    void onOpened(Result<SftpReply> reply);
    void sendMore();
    void onWritten(qint64 size, Result<SftpReply> reply);
    void closeWritten();
    void syncWritten();
    void finish(Status outcome);

    SftpService &m_service;
    std::unique_ptr<QFile> m_source;
    Target m_target;
    std::shared_ptr<TransferProgress> m_progress;
    Done m_done;
    QByteArray m_handle;
    quint64 m_offset = 0;
    int m_inFlight = 0;
    bool m_sourceAtEnd = false;
};
