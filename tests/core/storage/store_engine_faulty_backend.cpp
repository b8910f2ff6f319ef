/*
 * Passes file work on to the disk backend but fails chosen operations; each file it opens asks it
 * before every write, so files share one count.
 */
#include "store_engine_faulty_backend.h"

#include "store_engine_faulty_file.h"

namespace store_engine_test {

bool FaultyBackend::writeFails(bool compaction)
{
    if (compaction)
        return failCompactionWrites;
    // Counted before the lookup, so the first data write is number 1, and failed writes use up a
    // number too.
    ++m_dataWrites;
    return failingDataWrites.contains(m_dataWrites);
}

Status FaultyBackend::replace(const QString &from, const QString &to)
{
    if (failReplace)
        return Status::failure(injected);
    return DiskFileBackend::replace(from, to);
}

Result<std::unique_ptr<StoreFile>> FaultyBackend::open(const QString &path, bool truncate)
{
    Result<std::unique_ptr<StoreFile>> file = DiskFileBackend::open(path, truncate);
    if (!file)
        return file;
    const bool compaction = path.endsWith(QStringLiteral(".kvsc"));
    return std::unique_ptr<StoreFile>(std::make_unique<FaultyFile>(std::move(file).value(), *this, compaction));
}

} // namespace store_engine_test
