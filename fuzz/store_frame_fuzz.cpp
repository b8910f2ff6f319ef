// Feeds arbitrary file images to the frame decoder. Each input is decoded twice: as it is
// (length and checksum checks), and with every frame's length and checksum repaired, so that
// mutated keys and values reach the value decoder. Every frame that decodes must encode
// again, and its canonical bytes must decode to the same bytes.
#include "core/storage/frame_codec.h"
#include "core/storage/record_adapter.h"
#include "core/storage/stored_record.h"
#include "core/storage/type_registry.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// A record that keeps its body as read, so every field it holds is written back.
struct FuzzRecord : StoredRecord
{
    RecordFields fields;
};

class FuzzRecordAdapter : public RecordAdapter<FuzzRecord>
{
protected:
    std::shared_ptr<FuzzRecord> fromFields(const RecordFields &fields) const override
    {
        auto record = std::make_shared<FuzzRecord>();
        record->fields = fields;
        return record;
    }
    RecordFields toFields(const FuzzRecord &record) const override { return record.fields; }
};

const TypeRegistry &registry()
{
    static const TypeRegistry *instance = [] {
        auto *created = new TypeRegistry;
        for (const int typeId : {0, 223}) {
            if (!created->registerAdapter(typeId, std::make_unique<FuzzRecordAdapter>()))
                std::abort();
        }
        return created;
    }();
    return *instance;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<Frame> decodeAll(const QByteArray &image)
{
    const FrameCodec codec(registry());
    std::vector<Frame> frames;
    qint64 offset = 0;
    for (;;) {
        auto decoded = codec.decode(image, offset);
        if (!decoded.ok() || !decoded.value())
            return frames;
        const Frame &frame = *decoded.value();
        require(frame.offset == offset && frame.length >= 8 && offset + frame.length <= image.size());
        offset += frame.length;
        frames.push_back(std::move(*decoded.value()));
    }
}

QByteArray withRepairedFrames(QByteArray image)
{
    qint64 offset = 0;
    while (image.size() - offset >= 8) {
        char *start = image.data() + offset;
        const quint32 length = quint32(
            std::clamp<qint64>(qFromLittleEndian<quint32>(start), 8, image.size() - offset));
        qToLittleEndian(length, start);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(start), length - 4);
        qToLittleEndian(quint32(crc), start + length - 4);
        offset += length;
    }
    return image;
}

QByteArray encode(const Frame &frame)
{
    BinaryWriter writer(registry());
    const FrameCodec codec(registry());
    const quint32 length = codec.encode(writer, frame.key, frame.value ? &*frame.value : nullptr);
    require(length == writer.size());
    return writer.bytes().toByteArray();
}

void checkReencoding(const Frame &frame)
{
    const QByteArray canonical = encode(frame);
    const std::vector<Frame> again = decodeAll(canonical);
    require(again.size() == 1);
    require(encode(again.front()) == canonical);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray image(reinterpret_cast<const char *>(data), qsizetype(size));
    decodeAll(image);
    for (const Frame &frame : decodeAll(withRepairedFrames(image)))
        checkReencoding(frame);
    return 0;
}
