#pragma once

#include "base/result.h"
#include "core/storage/binary_writer.h"
#include "core/storage/frame.h"

#include <QByteArrayView>

#include <optional>

class TypeRegistry;

// Frames of a data file: length, key, optional tagged value, CRC-32.
class FrameCodec
{
public:
    explicit FrameCodec(const TypeRegistry &registry);

    // Appends one frame (a deletion when value is null) to the writer and returns its length.
    // Throws StoreError before touching the writer's content size on failure.
    quint32 encode(BinaryWriter &writer, const StoreKey &key, const StoreValue *value) const;

    // The frame at offset in the file image: a frame; an empty optional when no valid frame
    // starts there (short, bad length, checksum mismatch); a failure when a frame passed its
    // checksum but cannot be decoded.
    Result<std::optional<Frame>> decode(QByteArrayView image, qint64 offset) const;

    // Whether the length field at offset names a frame that ends within the image: when such a
    // frame fails its checksum it is damage, not an append cut short.
    static bool endsWithin(QByteArrayView image, qint64 offset);

private:
    const TypeRegistry &m_registry;
};
