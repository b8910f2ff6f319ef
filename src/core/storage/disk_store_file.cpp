/*
 * Gives reads and writes at explicit offsets on one QFile, which open() must have opened first.
 * Both seek before they start, so no call depends on where the last one stopped, and both loop,
 * because a single QFile call may move fewer bytes than asked.
 */
#include "core/storage/disk_store_file.h"

#include "platform/file_durability.h"
#include "platform/file_privacy.h"

DiskStoreFile::DiskStoreFile(const QString &path) : m_file(path) {}

Status DiskStoreFile::open(bool truncate)
{
    // ReadWrite creates a missing file and keeps existing content; Unbuffered keeps written bytes
    // from waiting in a QFile buffer.
    QIODevice::OpenMode mode = QIODevice::ReadWrite | QIODevice::Unbuffered;
    if (truncate)
        mode |= QIODevice::Truncate;
    if (!m_file.open(mode))
        return Status::failure(errorText(QStringLiteral("open")));
    // Files of older versions were readable by every local user.
    FilePrivacy::restrictFile(m_file.fileName());
    return {};
}

qint64 DiskStoreFile::size() const
{
    return m_file.size();
}

Result<QByteArray> DiskStoreFile::read(qint64 offset, qint64 count)
{
    if (!m_file.seek(offset))
        return Result<QByteArray>::failure(errorText(QStringLiteral("seek in")));
    QByteArray bytes(count, Qt::Uninitialized);
    qint64 done = 0;
    while (done < count) {
        const qint64 got = m_file.read(bytes.data() + done, count - done);
        if (got < 0)
            return Result<QByteArray>::failure(errorText(QStringLiteral("read")));
        // The end of the file is no error: 100 bytes asked at offset 950 of a 1000-byte file give
        // 50, so callers must check the size they get.
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

Status DiskStoreFile::write(qint64 offset, QByteArrayView bytes)
{
    if (!m_file.seek(offset))
        return Status::failure(errorText(QStringLiteral("seek in")));
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 put = m_file.write(bytes.data() + done, bytes.size() - done);
        // Zero counts as a failure, or the loop might never end. Earlier rounds stay written.
        if (put <= 0)
            return Status::failure(errorText(QStringLiteral("write")));
        done += put;
    }
    return {};
}

Status DiskStoreFile::truncate(qint64 size)
{
    if (!m_file.resize(size))
        return Status::failure(errorText(QStringLiteral("truncate")));
    return {};
}

Status DiskStoreFile::flush()
{
    return FileDurability::flush(m_file);
}

QString DiskStoreFile::errorText(const QString &action) const
{
    return QStringLiteral("Cannot %1 %2: %3").arg(action, m_file.fileName(), m_file.errorString());
}
