/*
 * Gives storage tests engines on a temporary folder and turns their callback calls into blocking
 * ones through waitFor. The fixture also encodes and decodes frames with a registry of its own, so
 * tests can plant files and check raw bytes without going through an engine.
 */
#include "store_engine_fixture.h"

#include "core/storage/binary_writer.h"
#include "core/storage/frame_codec.h"
#include "store_engine_note_adapter.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace store_engine_test {

EngineFixture::EngineFixture()
{
    // Serves only frame() and frames(); an engine has its own registry, which makeEngine fills
    // separately.
    m_registry.registerAdapter(EngineNoteAdapter::typeId, std::make_unique<EngineNoteAdapter>());
    QDir().mkpath(folder());
}

std::unique_ptr<StoreEngine> EngineFixture::makeEngine(std::unique_ptr<StoreFileBackend> backend,
                                                       bool withNotes) const
{
    auto engine = std::make_unique<StoreEngine>(std::move(backend));
    if (withNotes)
        engine->registry().registerAdapter(EngineNoteAdapter::typeId, std::make_unique<EngineNoteAdapter>());
    engine->init(folder());
    return engine;
}

Result<StoreBox *> EngineFixture::open(StoreEngine &engine, const QString &name, ValueKind kind)
{
    return waitFor<Result<StoreBox *>>([&](auto done) { engine.open(name, kind, done); });
}

StoreBox &EngineFixture::box(StoreEngine &engine, const QString &name, ValueKind kind)
{
    Result<StoreBox *> opened = open(engine, name, kind);
    // A reference cannot stand for a failed opening, so the error leaves as an exception, which
    // GoogleTest reports as a failure of the test.
    if (!opened)
        throw std::runtime_error(opened.error().toStdString());
    return *opened.value();
}

void EngineFixture::close(StoreEngine &engine)
{
    waitFor<Status>([&](auto done) { engine.close([done] { done({}); }); });
}

// A compaction the write started is queued behind it; the files are looked at after it.
Status EngineFixture::put(StoreBox &box, const StoreKey &key, StoreValue value)
{
    Status put = waitFor<Status>([&](auto done) { box.put(key, value, done); });
    QCoreApplication::sendPostedEvents();
    return put;
}

Status EngineFixture::remove(StoreBox &box, const StoreKey &key)
{
    Status removed = waitFor<Status>([&](auto done) { box.remove(key, done); });
    QCoreApplication::sendPostedEvents();
    return removed;
}

QByteArray EngineFixture::bytes(const QString &file) const
{
    QFile data(path(file));
    // A file that cannot be opened reads as empty, so a test that expects no bytes must check
    // separately that the file exists.
    if (!data.open(QIODevice::ReadOnly))
        return {};
    return data.readAll();
}

void EngineFixture::writeFile(const QString &file, const QByteArray &bytes) const
{
    QFile data(path(file));
    // ASSERT macros return without a value, so this helper has to be void.
    ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(data.write(bytes), bytes.size());
}

QByteArray EngineFixture::frame(const StoreKey &key, const StoreValue &value) const
{
    BinaryWriter writer(m_registry);
    // The value goes in by pointer because a null pointer encodes a deletion; this helper
    // therefore builds value frames only.
    FrameCodec(m_registry).encode(writer, key, &value);
    return QByteArray(writer.data(), writer.size());
}

std::vector<Frame> EngineFixture::frames(const QString &file) const
{
    const QByteArray image = bytes(file);
    std::vector<Frame> frames;
    qint64 offset = 0;
    for (;;) {
        Result<std::optional<Frame>> next = FrameCodec(m_registry).decode(image, offset);
        // An undecodable frame and the absence of a frame, as at the end of the file, both stop
        // the walk.
        if (!next || !next.value())
            return frames;
        offset += next.value()->length;
        frames.push_back(std::move(*next.value()));
    }
}

} // namespace store_engine_test
