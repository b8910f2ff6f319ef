#pragma once

#include "core/storage/disk_file_backend.h"

#include <set>

namespace store_engine_test {

// The real file system with faults on demand.
class FaultyBackend : public DiskFileBackend
{
public:
    static inline const QString injected = QStringLiteral("Injected fault.");

    // The data-file writes to fail, counted from 1 over the backend's life.
    std::set<int> failingDataWrites;
    bool failCompactionWrites = false;
    bool failReplace = false;

    int dataWrites() const { return m_dataWrites; }

    bool writeFails(bool compaction);
    Status replace(const QString &from, const QString &to) override;
    Result<std::unique_ptr<StoreFile>> open(const QString &path, bool truncate) override;

private:
    int m_dataWrites = 0;
};

} // namespace store_engine_test
