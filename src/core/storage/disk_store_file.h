#pragma once

#include "core/storage/store_file.h"

#include <QFile>

// A store file on disk. Unbuffered, so a completed write has reached the operating system
// and survives the death of the process.
class DiskStoreFile : public StoreFile
{
public:
    explicit DiskStoreFile(const QString &path);

    Status open(bool truncate);

    qint64 size() const override;
    Result<QByteArray> read(qint64 offset, qint64 count) override;
    Status write(qint64 offset, QByteArrayView bytes) override;
    Status truncate(qint64 size) override;
    Status flush() override;

private:
    QString errorText(const QString &action) const;

    QFile m_file;
};
