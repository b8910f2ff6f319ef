/*
 * Copies an open local file to a remote one through a window of up to 32 unanswered writes.
 * Opening yields the handle, sendMore fills the window, and each successful reply comes back
 * through onWritten to fill it again. When the source is used up and the last write is answered,
 * the file is flushed if asked for and supported, then closed, and the reply to the close gives
 * the outcome. A failure or a cancel goes straight to finish, which empties m_done so that later
 * replies change nothing.
 */
#include "core/ssh/sftp_file_write.h"

#include "core/ssh/sftp_service.h"

namespace {

// Servers take writes of 32 KiB at least; OpenSSH's client sends that much.
constexpr qint64 kWriteSize = 32 * 1024;
constexpr int kInFlight = 32;
constexpr quint32 kWriteCreate = 0x02 | 0x08;
constexpr quint32 kTruncate = 0x10;
constexpr char kFsync[] = "fsync@openssh.com";
constexpr quint32 kHasPermissions = 0x4;
constexpr quint32 kNewFileMode = 0644;
const QString kCannotCreate = QStringLiteral("the file %1 could not be created: %2");
const QString kWriteFailed = QStringLiteral("the file %1 could not be written: %2");
const QString kReadFailed = QStringLiteral("the file %1 could not be read: %2");
const QString kCloseFailed = QStringLiteral("the file %1 could not be closed: %2");
const QString kSyncFailed = QStringLiteral("the file %1 could not be flushed to the server's disk: %2");

} // namespace

SftpFileWrite::SftpFileWrite(SftpService &service, std::unique_ptr<QFile> source, Target target, quint64 offset,
                             std::shared_ptr<TransferProgress> progress, Done done)
    : m_service(service), m_source(std::move(source)), m_target(std::move(target)), m_progress(std::move(progress)),
      m_done(std::move(done)), m_offset(offset)
{
}

void SftpFileWrite::start(SftpService &service, std::unique_ptr<QFile> source, const QString &path, quint64 offset,
                          std::shared_ptr<TransferProgress> progress, Done done)
{
    // Truncating is right just for a write from the beginning; above offset 0 it would wipe the
    // bytes the write is meant to continue from.
    const quint32 flags = offset == 0 ? kWriteCreate | kTruncate : kWriteCreate;
    begin(std::make_shared<SftpFileWrite>(service, std::move(source), Target{path, flags, false}, offset,
                                          std::move(progress), std::move(done)));
}

void SftpFileWrite::overwrite(SftpService &service, std::unique_ptr<QFile> source, const QString &path, Done done)
{
    // onWritten and finish use the progress object without a null check, so one is made here
    // although the caller passes none.
    auto progress = std::make_shared<TransferProgress>(nullptr, nullptr);
    begin(std::make_shared<SftpFileWrite>(service, std::move(source), Target{path, kWriteCreate | kTruncate, true}, 0,
                                          std::move(progress), std::move(done)));
}

void SftpFileWrite::begin(std::shared_ptr<SftpFileWrite> write)
{
    const Target &target = write->m_target;
    write->m_service.request(
        SftpPacket(SftpPacket::Open).add(target.path.toUtf8()).add(target.openFlags).add(kHasPermissions).add(kNewFileMode),
        [write](Result<SftpReply> reply) { write->onOpened(std::move(reply)); });
}

void SftpFileWrite::onOpened(Result<SftpReply> reply)
{
    Result<SftpReply> handle = SftpService::expect(std::move(reply), SftpPacket::Handle);
    if (!handle) {
        finish(Status::failure(kCannotCreate.arg(m_target.path, handle.error())));
        return;
    }
    m_handle = handle.value().string();
    sendMore();
}

void SftpFileWrite::sendMore()
{
    // With 32 pieces of 32 KiB, at most 1 MiB is unanswered at a time, which also bounds how far
    // the source is read ahead.
    while (m_done && !m_sourceAtEnd && m_inFlight < kInFlight) {
        const QByteArray piece = m_source->read(kWriteSize);
        // An empty piece can mean an error or the end of the file. The error is tested first, or a
        // failed read would pass for the end and a shortened copy would be reported as complete.
        if (piece.isEmpty() && m_source->error() != QFileDevice::NoError) {
            finish(Status::failure(kReadFailed.arg(m_source->fileName(), m_source->errorString())));
            return;
        }
        if (piece.isEmpty()) {
            m_sourceAtEnd = true;
            break;
        }
        ++m_inFlight;
        const qint64 size = piece.size();
        m_service.request(SftpPacket(SftpPacket::Write).add(m_handle).add(m_offset).add(piece),
                          [self = shared_from_this(), size](Result<SftpReply> reply) {
                              self->onWritten(size, std::move(reply));
                          });
        // Each write carries its own offset. A source of 70000 bytes sent from 0 goes out as 32768
        // bytes at 0, 32768 at 32768 and 4464 at 65536; the next read is empty and marks the end.
        m_offset += quint64(size);
    }
    // Waits for the last reply, so a failed write is noticed before the file is flushed or closed.
    // An empty source gets here straight from onOpened.
    if (m_sourceAtEnd && m_inFlight == 0)
        m_target.sync && m_service.hasExtension(kFsync) ? syncWritten() : closeWritten();
}

void SftpFileWrite::syncWritten()
{
    // The handle stays in m_handle during the flush, so that finish can still close the file if
    // the flush fails.
    m_service.request(SftpPacket(SftpPacket::Extended).add(QByteArray(kFsync)).add(m_handle),
                      [self = shared_from_this()](Result<SftpReply> reply) {
                          const Status synced = SftpService::statusOf(std::move(reply));
                          if (!synced)
                              return self->finish(Status::failure(kSyncFailed.arg(self->m_target.path, synced.error())));
                          self->closeWritten();
                      });
}

void SftpFileWrite::closeWritten()
{
    // Taking the handle out of the member keeps finish from closing it a second time.
    const QByteArray handle = std::exchange(m_handle, {});
    m_service.request(SftpPacket(SftpPacket::Close).add(handle), [self = shared_from_this()](Result<SftpReply> reply) {
        const Status closed = SftpService::statusOf(std::move(reply));
        self->finish(closed ? Status() : Status::failure(kCloseFailed.arg(self->m_target.path, closed.error())));
    });
}

void SftpFileWrite::onWritten(qint64 size, Result<SftpReply> reply)
{
    --m_inFlight;
    if (!m_done)
        return;
    const Status written = SftpService::statusOf(std::move(reply));
    if (!written) {
        finish(Status::failure(kWriteFailed.arg(m_target.path, written.error())));
        return;
    }
    // A cancel is noticed when a write is answered; pieces already sent are not called back, so
    // the remote file may keep part of the data.
    if (m_progress->cancelled()) {
        finish(Status::failure(TransferProgress::cancelledText()));
        return;
    }
    // Bytes count as progress once the server has confirmed them, not when they are sent.
    m_progress->add(size);
    sendMore();
}

void SftpFileWrite::finish(Status outcome)
{
    if (!m_done)
        return;
    // Closed before the answer, so whatever the answer starts (a rename, a removal) reaches the server after it.
    if (!m_handle.isEmpty() && m_service.isOpen())
        m_service.closeHandle(std::exchange(m_handle, {}));
    m_progress->finish();
    std::exchange(m_done, nullptr)(std::move(outcome));
}
