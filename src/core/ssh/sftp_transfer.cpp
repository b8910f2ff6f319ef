/*
 * Copies a file between the local disk and the server by opening the local side and handing the
 * remote side to SftpFileRead or SftpFileWrite. Both directions report through done, which runs
 * before the call returns if the local file cannot be opened.
 */
#include "core/ssh/sftp_transfer.h"

#include "core/ssh/sftp_file_read.h"
#include "core/ssh/sftp_file_write.h"

#include <QFile>

namespace {

const QString kCannotOpenLocal = QStringLiteral("the local file %1 could not be opened: %2");
const QString kCannotWriteLocal = QStringLiteral("the local file %1 could not be written: %2");

} // namespace

void SftpTransfer::download(SftpService &service, const QString &remotePath, const QString &localPath,
                            std::shared_ptr<TransferProgress> progress, Done done)
{
    // Shared, because the chunk callback and the final callback both need the file. It is
    // truncated before the server is asked for anything.
    auto file = std::make_shared<QFile>(localPath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        done(Status::failure(kCannotOpenLocal.arg(localPath, file->errorString())));
        return;
    }
    SftpFileRead::start(
        service, remotePath,
        [file, progress](const QByteArray &chunk) {
            // Cancelling takes effect at the next chunk: the failure returned here takes the place
            // of writing it.
            if (progress->cancelled())
                return Status::failure(TransferProgress::cancelledText());
            if (file->write(chunk) != chunk.size())
                return Status::failure(kCannotWriteLocal.arg(file->fileName(), file->errorString()));
            // Progress counts only bytes that the local file accepted in full.
            progress->add(chunk.size());
            return Status();
        },
        [file, progress, done](Status outcome) {
            file->close();
            progress->finish();
            done(std::move(outcome));
        });
}

void SftpTransfer::upload(SftpService &service, const QString &localPath, const QString &remotePath, quint64 offset,
                          std::shared_ptr<TransferProgress> progress, Done done)
{
    auto file = std::make_unique<QFile>(localPath);
    // The local read position must equal the remote offset, otherwise the resumed content would
    // not line up.
    if (!file->open(QIODevice::ReadOnly) || !file->seek(qint64(offset))) {
        done(Status::failure(kCannotOpenLocal.arg(localPath, file->errorString())));
        return;
    }
    SftpFileWrite::start(service, std::move(file), remotePath, offset, std::move(progress), std::move(done));
}
