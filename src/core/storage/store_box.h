#pragma once

#include "base/result.h"
#include "core/storage/frame.h"
#include "core/storage/frame_codec.h"
#include "core/storage/store_box_file.h"
#include "core/storage/store_box_pending_writes.h"
#include "core/storage/store_io_queue.h"
#include "core/storage/store_key.h"
#include "core/storage/store_value.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

class StoreFileBackend;
class TypeRegistry;

// The kind of value a collection holds, e.g. typeid(HostModel), or typeid(QString) for text.
using ValueKind = std::type_index;
// Values to store, in the order their frames are written.
using StoreEntries = std::vector<std::pair<StoreKey, StoreValue>>;

// One open collection, held wholly in memory and mirrored into its data file. Reads are served
// from memory at once. A write is encoded and applied to the index at the call, then appended
// on the collection's queue; its callback runs once the bytes are with the operating system.
// A write refused before anything was applied reports at once.
class StoreBox
{
public:
    using Done = std::function<void(Status)>;

    StoreBox(const QString &name, ValueKind kind, const TypeRegistry &registry,
             StoreFileBackend &backend, const QString &folder);
    ~StoreBox();
    StoreBox(const StoreBox &) = delete;
    StoreBox &operator=(const StoreBox &) = delete;

    // Takes the lock, repairs the files and loads the data file.
    Status open();
    // Releases the files after the queued work; the lock file stays.
    void close(std::function<void()> done = {});

    const QString &name() const { return m_name; }
    ValueKind kind() const { return m_kind; }
    bool isOpen() const { return m_open; }

    // In key order.
    std::vector<StoreValue> values() const;
    std::vector<StoreKey> keys() const;
    // Null when the key is absent.
    StoreValue get(const StoreKey &key) const;
    qsizetype length() const { return qsizetype(m_index.size()); }
    bool isEmpty() const { return m_index.empty(); }

    void put(const StoreKey &key, StoreValue value, Done done = {});
    void putAll(StoreEntries entries, Done done = {});
    // Absent keys are skipped.
    void remove(const StoreKey &key, Done done = {});
    void removeAll(const QList<StoreKey> &keys, Done done = {});

    // Drops the superseded frames from the data file. Without a callback a failure goes to
    // the error hook.
    void compact(Done done = {});

    // Where the damaged file was kept when opening repaired damage that valid frames followed;
    // empty otherwise.
    const QString &damagedCopy() const { return m_damagedCopy; }

private:
    using FramePtr = std::shared_ptr<Frame>;

    Status load();
    Result<qint64> nextValidFrame(const QByteArray &bytes, qint64 from) const;
    Status repair(const QByteArray &damaged);
    void write(std::vector<FramePtr> frames, Done done);
    Status refuseForeignRecords(const std::vector<FramePtr> &frames) const;
    Result<QByteArray> encode(const std::vector<FramePtr> &frames) const;
    void apply(const std::vector<FramePtr> &frames);
    FramePtr insert(const FramePtr &frame);
    FramePtr setEntry(const StoreKey &key, const FramePtr &frame);
    void rebind(const StoreKey &key, const Frame *before, const Frame *after);
    void append(const std::vector<FramePtr> &frames, const QByteArray &bytes, const Done &done);
    void undoOldest();
    bool needsCompaction() const;
    void scheduleCompaction(const Done &done);
    std::vector<FramePtr> framesOnDisk() const;
    Status runCompaction();

    QString m_name;
    ValueKind m_kind;
    FrameCodec m_codec;
    const TypeRegistry &m_registry;
    StoreBoxFile m_file;
    std::map<StoreKey, FramePtr> m_index;
    StoreBoxPendingWrites m_pending;
    qint64 m_superseded = 0;
    bool m_open = true;
    bool m_compactionScheduled = false;
    QString m_damagedCopy;
    StoreIoQueue m_queue;
};
