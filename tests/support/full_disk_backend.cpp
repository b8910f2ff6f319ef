/*
 * Wraps each store file that the disk backend opens in one that refuses writes while its name is
 * in a shared set. The set is looked up at every write, so filling or clearing the disk also
 * affects files that are already open.
 */
#include "support/full_disk_backend.h"

#include <QFileInfo>

namespace {

class FullDiskFile : public StoreFile
{
public:
    // `m_name` is worked out from `m_path`, since `path` has been moved from by then; this relies
    // on `m_path` being declared first.
    FullDiskFile(std::unique_ptr<StoreFile> file, QString path, std::shared_ptr<QSet<QString>> full)
        : m_file(std::move(file)), m_path(std::move(path)), m_name(QFileInfo(m_path).fileName()), m_full(std::move(full))
    {
    }

    qint64 size() const override { return m_file->size(); }
    Result<QByteArray> read(qint64 offset, qint64 count) override { return m_file->read(offset, count); }
    Status write(qint64 offset, QByteArrayView bytes) override
    {
        // Checked before the real file is touched, so a refused write changes no bytes. Truncating
        // and flushing still go through.
        if (m_full->contains(m_name) || m_full->contains(QStringLiteral("*")))
            return Status::failure(QStringLiteral("Cannot write %1: %2").arg(m_path, FullDiskBackend::kNoSpace));
        return m_file->write(offset, bytes);
    }
    Status truncate(qint64 size) override { return m_file->truncate(size); }
    Status flush() override { return m_file->flush(); }

private:
    std::unique_ptr<StoreFile> m_file;
    QString m_path;
    QString m_name;
    std::shared_ptr<QSet<QString>> m_full;
};

} // namespace

Result<std::unique_ptr<StoreFile>> FullDiskBackend::open(const QString &path, bool truncate)
{
    Result<std::unique_ptr<StoreFile>> file = DiskFileBackend::open(path, truncate);
    if (!file)
        return file;
    return std::unique_ptr<StoreFile>(std::make_unique<FullDiskFile>(std::move(file).value(), path, m_full));
}
