#pragma once

#include "base/result.h"
#include "core/storage/frame.h"
#include "core/storage/store_file.h"
#include "platform/file_lock.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class StoreFileBackend;

// The files of one collection: the lock, the data file and its write offset, and the
// compaction file that replaces the data file.
class StoreBoxFile
{
public:
    StoreBoxFile(StoreFileBackend &backend, const QString &folder, const QString &name);

    // Takes the lock first, so a second copy of the program never touches the files of the
    // copy that holds them; then finishes an interrupted compaction and opens the data file.
    Status open();
    void close();

    Result<QByteArray> readAll();
    // Cuts a damaged tail off.
    Status truncate(qint64 size);
    // Writes the damaged image beside the data file, as NAME.kvs.damaged-<yyyyMMddHHmmss>,
    // and returns its path.
    Result<QString> keepDamagedCopy(QByteArrayView image);

    // Writes the encoded frames at the write offset and gives them their offsets. A failed
    // append is cut back off, so the file is as it was and the next one starts at the same offset.
    Status append(const std::vector<std::shared_ptr<Frame>> &frames, QByteArrayView bytes);

    // Replaces the data file by a copy of the given frames (sorted by offset) and gives them
    // their new offsets. On failure the data file is unchanged and open again, and no
    // compaction file is left behind.
    Status compact(const std::vector<std::shared_ptr<Frame>> &frames);

private:
    Status lock();
    Status restoreCompaction();
    Status openData();
    void cutBack();
    static void place(const std::vector<std::shared_ptr<Frame>> &frames, qint64 start);
    Status writeCompactionFile(const std::vector<std::shared_ptr<Frame>> &frames);
    Status swapInCompactionFile();

    StoreFileBackend &m_backend;
    QString m_name;
    QString m_folder;
    QString m_dataPath;
    QString m_compactionPath;
    QString m_lockPath;
    FileLock m_lock;
    std::unique_ptr<StoreFile> m_data;
    qint64 m_writeOffset = 0;
};
