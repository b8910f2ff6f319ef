#pragma once

#include "core/storage/disk_file_backend.h"

#include <QSet>
#include <QString>

#include <memory>

// The real file system, except that writes to the chosen store files fail as on a full disk,
// with nothing written.
class FullDiskBackend : public DiskFileBackend
{
public:
    static inline const QString kNoSpace = QStringLiteral("No space left on device");

    // File names such as "hosts.kvs"; "*" stands for every file.
    void fill(const QString &fileName) { m_full->insert(fileName); }
    void clear() { m_full->clear(); }

    Result<std::unique_ptr<StoreFile>> open(const QString &path, bool truncate) override;

private:
    // Shared with the files opened, which may outlive the backend's owner's interest in it.
    std::shared_ptr<QSet<QString>> m_full = std::make_shared<QSet<QString>>();
};
