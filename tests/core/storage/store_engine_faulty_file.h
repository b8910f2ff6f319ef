#pragma once

#include "core/storage/store_file.h"

#include <memory>

namespace store_engine_test {

class FaultyBackend;

// A real file whose writes fail when its backend says so, after writing half their bytes.
class FaultyFile : public StoreFile
{
public:
    FaultyFile(std::unique_ptr<StoreFile> file, FaultyBackend &backend, bool compaction);

    qint64 size() const override { return m_file->size(); }
    Result<QByteArray> read(qint64 offset, qint64 count) override { return m_file->read(offset, count); }
    Status write(qint64 offset, QByteArrayView bytes) override;
    Status truncate(qint64 size) override { return m_file->truncate(size); }
    Status flush() override { return m_file->flush(); }

private:
    std::unique_ptr<StoreFile> m_file;
    FaultyBackend &m_backend;
    bool m_compaction;
};

} // namespace store_engine_test
