#pragma once

#include "core/storage/record_fields.h"
#include "core/storage/store_key.h"
#include "core/storage/store_value.h"
#include "core/storage/value_tag.h"

#include <QByteArray>
#include <QByteArrayView>

class TypeRegistry;

// Decodes keys and tagged values from a bounded byte range. Every failure throws StoreError
// with the format's message ("Not enough bytes available." and so on); counts are checked
// against the bytes that remain and nesting is depth-limited, so any input is safe.
class BinaryReader
{
public:
    BinaryReader(const TypeRegistry &registry, QByteArrayView bytes);
    // The reader only views its bytes: a temporary array would be gone before the first read.
    BinaryReader(const TypeRegistry &registry, QByteArray &&bytes) = delete;

    quint8 readU8();
    quint32 readU32();
    double readF64();
    qint64 readInteger(); // an f64 truncated toward zero; NaN, infinite or out of range throws
    QByteArrayView readBytes(qsizetype count);
    QString readUtf8(qsizetype byteCount); // strict: malformed UTF-8 throws
    QString readShortUtf8(); // u8 byte count, then the bytes
    StoreKey readKey();
    StoreValue readValue();
    RecordFields readRecordFields();

    qsizetype position() const { return m_position; }
    qsizetype remaining() const { return m_bytes.size() - m_position; }

private:
    const char *take(qsizetype count);
    void requireRoom(quint32 count, qsizetype minBytesEach) const;
    quint32 readCount(qsizetype minBytesEach);
    StoreValue readTagged(quint8 tag);
    StoreValue readRegistered(quint8 tag);
    StoreRefList readRefList();
    template <typename List, typename ReadElement>
    List readList(qsizetype minBytesEach, ReadElement readElement);

    const TypeRegistry &m_registry;
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
    int m_depth = 0;
};
