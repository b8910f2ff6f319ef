/*
 * Appends frames to a collection's data file and replaces that file with a compacted one, under a
 * lock held from open() to close(). open() comes first, as readAll() and truncate() rely on the
 * data file it opens. m_writeOffset is where the next append goes: it advances only after a
 * successful write, and a failed one is cut back to it. append() and compact() also record in the
 * shared frames where each of them now lies.
 */
#include "core/storage/store_box_file.h"

#include "core/storage/store_box_compactor.h"
#include "core/storage/store_engine.h"
#include "core/storage/store_file_backend.h"

#include <QDateTime>
#include <QDebug>

namespace {

const QString restoringCompactedFile = QStringLiteral("Restoring compacted file.");
const QString notOpen = QStringLiteral("The data file of \"%1\" is not open.");

} // namespace

StoreBoxFile::StoreBoxFile(StoreFileBackend &backend, const QString &folder, const QString &name)
    : m_backend(backend)
    , m_name(name)
    , m_folder(folder)
    , m_dataPath(StoreEngine::joinPath(folder, name + QStringLiteral(".kvs")))
    , m_compactionPath(StoreEngine::joinPath(folder, name + QStringLiteral(".kvsc")))
    , m_lockPath(StoreEngine::joinPath(folder, name + QStringLiteral(".lock")))
{
}

Status StoreBoxFile::open()
{
    // The lock comes first, so that a leftover compaction file is not judged while another holder
    // is still writing it. The data file is opened last, because restoring may put a different
    // file at its path.
    Status step = lock();
    if (step)
        step = restoreCompaction();
    if (step)
        step = openData();
    return step;
}

void StoreBoxFile::close()
{
    m_data.reset();
    m_lock.release();
}

Status StoreBoxFile::lock()
{
    Result<FileLock> lock = FileLock::acquire(m_lockPath);
    if (!lock)
        return Status::failure(
            QStringLiteral("The collection \"%1\" cannot be opened: %2").arg(m_name, lock.error()));
    m_lock = std::move(lock).value();
    return {};
}

// Settles what an interrupted compaction left behind. While the data file exists, the compaction
// file may be partial and is dropped; without a data file, the compaction file takes its place.
Status StoreBoxFile::restoreCompaction()
{
    if (!m_backend.exists(m_compactionPath))
        return {};
    if (m_backend.exists(m_dataPath))
        return m_backend.remove(m_compactionPath);
    qInfo().noquote() << restoringCompactedFile;
    return m_backend.replace(m_compactionPath, m_dataPath);
}

Status StoreBoxFile::openData()
{
    Result<std::unique_ptr<StoreFile>> data = m_backend.open(m_dataPath, false);
    if (!data)
        return Status::failure(data.error());
    m_data = std::move(data).value();
    m_writeOffset = m_data->size();
    return {};
}

Result<QByteArray> StoreBoxFile::readAll()
{
    return m_data->read(0, m_data->size());
}

Status StoreBoxFile::truncate(qint64 size)
{
    Status truncated = m_data->truncate(size);
    // Moves only on success, so that it keeps matching the real end of the file.
    if (truncated)
        m_writeOffset = size;
    return truncated;
}

Result<QString> StoreBoxFile::keepDamagedCopy(QByteArrayView image)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString path = m_dataPath + QStringLiteral(".damaged-") + stamp;
    // An earlier copy of the same second is never overwritten.
    for (int n = 2; m_backend.exists(path); ++n)
        path = m_dataPath + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    Result<std::unique_ptr<StoreFile>> copy = m_backend.open(path, true);
    if (!copy)
        return Result<QString>::failure(copy.error());
    Status written = copy.value()->write(0, image);
    // The copy has to be flushed before the caller goes on to rewrite the damaged original.
    if (written)
        written = copy.value()->flush();
    if (!written)
        return Result<QString>::failure(written.error());
    return path;
}

Status StoreBoxFile::append(const std::vector<std::shared_ptr<Frame>> &frames, QByteArrayView bytes)
{
    // No data file is held after close(), or when reopening it after a compaction failed.
    if (!m_data)
        return Status::failure(notOpen.arg(m_name));
    Status written = m_data->write(m_writeOffset, bytes);
    if (!written) {
        cutBack();
        return written;
    }
    place(frames, m_writeOffset);
    m_writeOffset += bytes.size();
    return {};
}

// A failed write may have left part of its bytes; without them the file is as before.
void StoreBoxFile::cutBack()
{
    Status truncated = m_data->truncate(m_writeOffset);
    if (!truncated)
        qWarning().noquote() << truncated.error();
}

Status StoreBoxFile::compact(const std::vector<std::shared_ptr<Frame>> &frames)
{
    if (!m_data)
        return Status::failure(notOpen.arg(m_name));
    Status step = writeCompactionFile(frames);
    if (step)
        step = swapInCompactionFile();
    if (step) {
        // The old offsets are needed until here, since the copying finds the frames in the old
        // file by them.
        place(frames, 0);
        return step;
    }
    // A partial copy would hold its disk space until the next start.
    if (m_backend.exists(m_compactionPath)) {
        Status removed = m_backend.remove(m_compactionPath);
        if (!removed)
            qWarning().noquote() << removed.error();
    }
    return step;
}

// Lays the frames end to end: lengths 20 and 30 from a start of 100 give offsets 100 and 120.
// Their order must be that of the bytes written.
void StoreBoxFile::place(const std::vector<std::shared_ptr<Frame>> &frames, qint64 start)
{
    for (const auto &frame : frames) {
        frame->offset = start;
        start += frame->length;
    }
}

Status StoreBoxFile::writeCompactionFile(const std::vector<std::shared_ptr<Frame>> &frames)
{
    Result<std::unique_ptr<StoreFile>> target = m_backend.open(m_compactionPath, true);
    if (!target)
        return Status::failure(target.error());
    Status copied = StoreBoxCompactor(*m_data, *target.value()).copy(frames);
    if (!copied)
        return copied;
    // The rename must not land before the bytes it points at.
    return target.value()->flush();
}

Status StoreBoxFile::swapInCompactionFile()
{
    // Lets go of the old file before the rename, which Windows, for one, may refuse while the
    // target is open.
    m_data.reset();
    Status replaced = m_backend.replace(m_compactionPath, m_dataPath);
    if (replaced) {
        // A failure here is only logged, because the new file is already in place.
        Status flushed = m_backend.flushFolder(m_folder);
        if (!flushed)
            qWarning().noquote() << flushed.error();
    }
    // Runs even after a failed replace, so that appends can go on with the file at the data path.
    // The replace error is then the one returned.
    Status reopened = openData();
    return replaced ? reopened : replaced;
}
