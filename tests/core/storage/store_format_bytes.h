#pragma once

#include "core/storage/binary_reader.h"
#include "core/storage/binary_writer.h"
#include "core/storage/store_error.h"
#include "core/storage/type_registry.h"

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <bit>
#include <variant>

// Builds and reads raw store bytes for the format tests.
namespace store_format {

// "01 0a ff" -> the three bytes; spaces are for the reader.
inline QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced));
}

inline QByteArray u32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray f64(double value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(std::bit_cast<quint64>(value), bytes.data());
    return bytes;
}

inline QByteArray textKey(const QByteArray &utf8)
{
    return QByteArray(1, '\x01') + char(utf8.size()) + utf8;
}

// A frame around key and value bytes, with its length and checksum.
inline QByteArray frameOf(const QByteArray &body)
{
    QByteArray frame = u32(quint32(body.size() + 8)) + body;
    return frame + u32(quint32(crc32(0, reinterpret_cast<const Bytef *>(frame.constData()), uInt(frame.size()))));
}

inline QByteArray encodeValue(const TypeRegistry &registry, const StoreValue &value)
{
    BinaryWriter writer(registry);
    writer.writeValue(value);
    return writer.bytes().toByteArray();
}

// A decoded value, or the message of the error that stopped decoding.
using Decoded = std::variant<StoreValue, QString>;

inline Decoded decodeValue(const TypeRegistry &registry, const QByteArray &bytes)
{
    try {
        BinaryReader reader(registry, bytes);
        return reader.readValue();
    } catch (const StoreError &error) {
        return error.message();
    }
}

inline QString errorOf(const Decoded &decoded)
{
    const QString *error = std::get_if<QString>(&decoded);
    return error ? *error : QStringLiteral("<decoded without error>");
}

} // namespace store_format
