/*
 * Turns a key and an optional value into a checksummed frame and back. encode() reserves the
 * length field, writes the body, patches the length and then sums everything so far. decode()
 * checks size and checksum before it parses anything, which separates bytes that are no frame from
 * a valid frame it cannot read.
 */
#include "core/storage/frame_codec.h"

#include "core/storage/binary_reader.h"
#include "core/storage/store_error.h"

#include <QtEndian>

#include <zlib.h>

#include <limits>

namespace {

constexpr qsizetype lengthSize = sizeof(quint32);
constexpr qsizetype checksumSize = sizeof(quint32);
constexpr qsizetype minFrameLength = lengthSize + checksumSize;

quint32 checksum(const char *data, qsizetype size)
{
    return quint32(crc32_z(0, reinterpret_cast<const Bytef *>(data), size_t(size)));
}

} // namespace

FrameCodec::FrameCodec(const TypeRegistry &registry) : m_registry(registry) {}

quint32 FrameCodec::encode(BinaryWriter &writer, const StoreKey &key, const StoreValue *value) const
{
    const qsizetype start = writer.size();
    try {
        writer.writeU32(0);
        writer.writeKey(key);
        if (value)
            writer.writeValue(*value);
        const qsizetype length = writer.size() - start + checksumSize;
        if (length > qsizetype(std::numeric_limits<quint32>::max()))
            throw StoreError(QStringLiteral("Cannot write a frame of %1 bytes.").arg(length));
        // The length counts itself and the checksum, so a body of 10 bytes gives 18. It is patched
        // before the checksum is taken, because the checksum covers it.
        writer.patchU32(start, quint32(length));
        writer.writeU32(checksum(writer.data() + start, writer.size() - start));
        return quint32(length);
    } catch (const StoreError &) {
        // Drops the partial frame, so frames encoded earlier into the same writer stay intact.
        writer.truncate(start);
        throw;
    }
}

bool FrameCodec::endsWithin(QByteArrayView image, qint64 offset)
{
    // At offset 100 of a 103-byte image only 3 bytes remain, too few for a length.
    if (offset < 0 || image.size() - offset < lengthSize)
        return false;
    const quint32 length = qFromLittleEndian<quint32>(image.data() + offset);
    return length >= minFrameLength && qint64(length) <= image.size() - offset;
}

Result<std::optional<Frame>> FrameCodec::decode(QByteArrayView image, qint64 offset) const
{
    const std::optional<Frame> none;
    if (!endsWithin(image, offset))
        return none;
    const char *start = image.data() + offset;
    const quint32 length = qFromLittleEndian<quint32>(start);
    const qsizetype bodySize = qsizetype(length) - minFrameLength;
    const quint32 stored = qFromLittleEndian<quint32>(start + length - checksumSize);
    if (stored != checksum(start, length - checksumSize))
        return none;
    try {
        BinaryReader reader(m_registry, QByteArrayView(start + lengthSize, bodySize));
        // Setting the offset here marks the frame as already on disk.
        Frame frame{reader.readKey(), std::nullopt, length, offset};
        // The format allows bytes after the value; they are skipped.
        if (reader.remaining() > 0)
            frame.value = reader.readValue();
        return std::optional<Frame>(std::move(frame));
    } catch (const StoreError &error) {
        return Result<std::optional<Frame>>::failure(error.message());
    }
}
