/*
 * Wraps a real file and, when the backend picks a write to fail, leaves a torn write behind and
 * reports an error.
 */
#include "store_engine_faulty_file.h"

#include "store_engine_faulty_backend.h"

namespace store_engine_test {

FaultyFile::FaultyFile(std::unique_ptr<StoreFile> file, FaultyBackend &backend, bool compaction)
    : m_file(std::move(file)), m_backend(backend), m_compaction(compaction)
{
}

Status FaultyFile::write(qint64 offset, QByteArrayView bytes)
{
    if (!m_backend.writeFails(m_compaction))
        return m_file->write(offset, bytes);
    // An 18-byte write leaves its first 9 bytes in the file.
    m_file->write(offset, bytes.first(bytes.size() / 2));
    return Status::failure(FaultyBackend::injected);
}

} // namespace store_engine_test
