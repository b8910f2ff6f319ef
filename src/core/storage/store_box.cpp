#include "core/storage/store_box.h"

#include "core/common/error_hook.h"
#include "core/storage/binary_writer.h"
#include "core/storage/store_error.h"
#include "core/storage/stored_record.h"

#include <QDebug>

#include <algorithm>
#include <set>

namespace {

const QString recoveringCorruptedBox = QStringLiteral("Recovering corrupted box.");
const QString boxClosed = QStringLiteral("The collection \"%1\" is closed.");
const QString foreignRecord =
    QStringLiteral("This record is already stored in another collection or under another key.");

// Compaction pays off once this many frames are superseded, and they are this share of the keys.
constexpr qint64 compactionMinimum = 60;
constexpr double compactionShare = 0.15;

StoredRecord *recordOf(const Frame *frame)
{
    if (!frame || frame->isDeletion() || frame->value->kind() != StoreValue::Kind::Record)
        return nullptr;
    return frame->value->toRecord().get();
}

void sortByOffset(std::vector<std::shared_ptr<Frame>> &frames)
{
    std::sort(frames.begin(), frames.end(), [](const auto &a, const auto &b) { return a->offset < b->offset; });
}

void report(const StoreBox::Done &done, const Status &status)
{
    if (done)
        done(status);
}

} // namespace

StoreBox::StoreBox(const QString &name, ValueKind kind, const TypeRegistry &registry,
                   StoreFileBackend &backend, const QString &folder)
    : m_name(name), m_kind(kind), m_codec(registry), m_registry(registry), m_file(backend, folder, name)
{
}

StoreBox::~StoreBox()
{
    for (const auto &[key, frame] : m_index) {
        if (StoredRecord *record = recordOf(frame.get()))
            record->detach();
    }
}

Status StoreBox::open()
{
    Status opened = m_file.open();
    return opened ? load() : opened;
}

void StoreBox::close(std::function<void()> done)
{
    m_open = false;
    m_queue.enqueue([this, done] {
        m_file.close();
        if (done)
            done();
    });
}

// An append cut short (the file ends inside the frame, or before a length) is cut off. Other
// damage is skipped up to the next frame whose length and checksum hold, or to the end; the
// file is then kept whole as a copy and rewritten with the frames that were read. A frame that
// is valid but cannot be decoded fails the opening instead.
Status StoreBox::load()
{
    Result<QByteArray> image = m_file.readAll();
    if (!image)
        return Status::failure(image.error());
    const QByteArray &bytes = image.value();
    qint64 offset = 0;
    bool damaged = false;
    while (offset < bytes.size()) {
        Result<std::optional<Frame>> next = m_codec.decode(bytes, offset);
        if (!next)
            return Status::failure(next.error());
        if (!next.value()) {
            Result<qint64> resumed = nextValidFrame(bytes, offset + 1);
            if (!resumed)
                return Status::failure(resumed.error());
            if (resumed.value() < 0) {
                damaged = damaged || FrameCodec::endsWithin(bytes, offset);
                break;
            }
            damaged = true;
            offset = resumed.value();
            continue;
        }
        offset += next.value()->length;
        insert(std::make_shared<Frame>(std::move(*next.value())));
    }
    if (offset == bytes.size() && !damaged)
        return {};
    qInfo().noquote() << recoveringCorruptedBox;
    return damaged ? repair(bytes) : m_file.truncate(offset);
}

// The first offset from `from` on where a valid frame starts, or -1 when there is none.
Result<qint64> StoreBox::nextValidFrame(const QByteArray &bytes, qint64 from) const
{
    for (qint64 offset = from; offset < bytes.size(); ++offset) {
        Result<std::optional<Frame>> candidate = m_codec.decode(bytes, offset);
        if (!candidate)
            return Result<qint64>::failure(candidate.error());
        if (candidate.value())
            return offset;
    }
    return qint64(-1);
}

Status StoreBox::repair(const QByteArray &damaged)
{
    Result<QString> copy = m_file.keepDamagedCopy(damaged);
    if (!copy)
        return Status::failure(copy.error());
    std::vector<FramePtr> frames = framesOnDisk();
    sortByOffset(frames);
    Status rewritten = m_file.compact(frames);
    if (!rewritten)
        return rewritten;
    m_superseded = 0;
    m_damagedCopy = copy.value();
    return {};
}

std::vector<StoreValue> StoreBox::values() const
{
    std::vector<StoreValue> values;
    values.reserve(m_index.size());
    for (const auto &[key, frame] : m_index)
        values.push_back(*frame->value);
    return values;
}

std::vector<StoreKey> StoreBox::keys() const
{
    std::vector<StoreKey> keys;
    keys.reserve(m_index.size());
    for (const auto &[key, frame] : m_index)
        keys.push_back(key);
    return keys;
}

StoreValue StoreBox::get(const StoreKey &key) const
{
    auto found = m_index.find(key);
    return found == m_index.end() ? StoreValue() : *found->second->value;
}

void StoreBox::put(const StoreKey &key, StoreValue value, Done done)
{
    StoreEntries entries;
    entries.emplace_back(key, std::move(value));
    putAll(std::move(entries), std::move(done));
}

void StoreBox::putAll(StoreEntries entries, Done done)
{
    std::vector<FramePtr> frames;
    frames.reserve(entries.size());
    for (auto &[key, value] : entries)
        frames.push_back(std::make_shared<Frame>(Frame{key, std::move(value)}));
    write(std::move(frames), std::move(done));
}

void StoreBox::remove(const StoreKey &key, Done done)
{
    removeAll({key}, std::move(done));
}

void StoreBox::removeAll(const QList<StoreKey> &keys, Done done)
{
    std::vector<FramePtr> frames;
    std::set<StoreKey> seen;
    for (const StoreKey &key : keys) {
        if (m_index.contains(key) && seen.insert(key).second)
            frames.push_back(std::make_shared<Frame>(Frame{key, std::nullopt}));
    }
    write(std::move(frames), std::move(done));
}

void StoreBox::compact(Done done)
{
    if (!m_open)
        return report(done, Status::failure(boxClosed.arg(m_name)));
    scheduleCompaction(done);
}

void StoreBox::write(std::vector<FramePtr> frames, Done done)
{
    if (!m_open)
        return report(done, Status::failure(boxClosed.arg(m_name)));
    if (frames.empty())
        return report(done, {});
    Status refused = refuseForeignRecords(frames);
    if (!refused)
        return report(done, refused);
    Result<QByteArray> bytes = encode(frames);
    if (!bytes)
        return report(done, Status::failure(bytes.error()));
    apply(frames);
    m_queue.enqueue([this, frames = std::move(frames), bytes = std::move(bytes).value(), done = std::move(done)] {
        append(frames, bytes, done);
    });
}

// A record instance lives under one key of one collection; the whole write is refused
// before anything of it is applied.
Status StoreBox::refuseForeignRecords(const std::vector<FramePtr> &frames) const
{
    std::map<const StoredRecord *, const StoreKey *> claimed;
    for (const FramePtr &frame : frames) {
        const StoredRecord *record = recordOf(frame.get());
        if (!record)
            continue;
        if (record->isInBox() && (record->box() != this || !(*record->key() == frame->key)))
            return Status::failure(foreignRecord);
        auto [claim, fresh] = claimed.try_emplace(record, &frame->key);
        if (!fresh && !(*claim->second == frame->key))
            return Status::failure(foreignRecord);
    }
    return {};
}

Result<QByteArray> StoreBox::encode(const std::vector<FramePtr> &frames) const
{
    BinaryWriter writer(m_registry);
    try {
        for (const FramePtr &frame : frames)
            frame->length = m_codec.encode(writer, frame->key, frame->value ? &*frame->value : nullptr);
    } catch (const StoreError &error) {
        return Result<QByteArray>::failure(error.message());
    }
    return QByteArray(writer.data(), writer.size());
}

void StoreBox::apply(const std::vector<FramePtr> &frames)
{
    StoreBoxPendingWrites::Previous &previous = m_pending.add();
    for (const FramePtr &frame : frames)
        previous.try_emplace(frame->key, insert(frame));
}

// Puts a frame into the index and counts the frame it made obsolete.
StoreBox::FramePtr StoreBox::insert(const FramePtr &frame)
{
    FramePtr replaced = setEntry(frame->key, frame->isDeletion() ? nullptr : frame);
    if (replaced)
        ++m_superseded;
    return replaced;
}

// Makes frame the key's entry (null removes it) and returns the entry it replaced.
StoreBox::FramePtr StoreBox::setEntry(const StoreKey &key, const FramePtr &frame)
{
    FramePtr before;
    auto slot = m_index.lower_bound(key);
    const bool present = slot != m_index.end() && !(key < slot->first);
    if (present)
        before = slot->second;
    if (present && frame)
        slot->second = frame;
    else if (present)
        m_index.erase(slot);
    else if (frame)
        m_index.emplace_hint(slot, key, frame);
    rebind(key, before.get(), frame.get());
    return before;
}

void StoreBox::rebind(const StoreKey &key, const Frame *before, const Frame *after)
{
    StoredRecord *leaving = recordOf(before);
    StoredRecord *arriving = recordOf(after);
    if (leaving && leaving != arriving)
        leaving->detach();
    if (arriving)
        arriving->bind(this, key);
}

// The write's own outcome is its caller's; a compaction it starts reports to the error hook.
void StoreBox::append(const std::vector<FramePtr> &frames, const QByteArray &bytes, const Done &done)
{
    Status written = m_file.append(frames, bytes);
    if (!written) {
        undoOldest();
        return report(done, written);
    }
    m_pending.takeOldest();
    if (!needsCompaction())
        return report(done, {});
    scheduleCompaction(done);
}

// Gives every key the failed write touched its earlier state, unless a later write has
// changed it since; that write then takes over what this one found.
void StoreBox::undoOldest()
{
    for (const auto &[key, previous] : m_pending.takeOldest()) {
        if (!m_pending.handOver(key, previous))
            setEntry(key, previous);
    }
}

bool StoreBox::needsCompaction() const
{
    if (m_superseded <= compactionMinimum)
        return false;
    return m_index.empty() || double(m_superseded) / double(m_index.size()) > compactionShare;
}

void StoreBox::scheduleCompaction(const Done &done)
{
    if (m_superseded == 0)
        return report(done, {});
    if (m_compactionScheduled) {
        // The compaction already waiting drops these frames as well.
        m_superseded = 0;
        return report(done, {});
    }
    m_compactionScheduled = true;
    // The write that asked for it is told once the compaction is over, so nothing it reported is
    // only on a file about to be replaced; its own outcome is the append's.
    m_queue.enqueue([this, done] {
        if (Status compacted = runCompaction(); !compacted)
            ErrorHook::report(compacted.error());
        report(done, {});
    });
}

// The frames in the index that are on disk; frames still waiting for their append follow
// the compacted file.
std::vector<StoreBox::FramePtr> StoreBox::framesOnDisk() const
{
    std::vector<FramePtr> frames;
    frames.reserve(m_index.size());
    for (const auto &[key, frame] : m_index) {
        if (frame->offset >= 0)
            frames.push_back(frame);
    }
    return frames;
}

// Until a pending write lands, the frames it replaced or deleted stay in the compacted file,
// so a crash before its append still finds the last state its caller was told of. They stay
// superseded.
Status StoreBox::runCompaction()
{
    std::vector<FramePtr> frames = framesOnDisk();
    const std::vector<FramePtr> kept = m_pending.replacedOnDisk();
    frames.insert(frames.end(), kept.begin(), kept.end());
    sortByOffset(frames);
    Status compacted = m_file.compact(frames);
    m_compactionScheduled = false;
    if (!compacted)
        return compacted;
    m_superseded = qint64(kept.size());
    return {};
}
