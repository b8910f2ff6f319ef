#pragma once

#include "core/storage/record_fields.h"
#include "core/storage/store_key.h"
#include "core/storage/store_value.h"
#include "core/storage/value_tag.h"

#include <QByteArray>

class TypeRegistry;

// Encodes keys and tagged values into a growing buffer. The buffer starts at 4096 bytes and,
// when short, grows to the next power of two not below twice the bytes it must hold.
// Throws StoreError for a value of unknown type, a text key over 255 UTF-8 bytes, or values
// nested deeper than a reader accepts.
class BinaryWriter
{
public:
    explicit BinaryWriter(const TypeRegistry &registry);

    void writeU8(quint8 value);
    void writeU32(quint32 value);
    void writeF64(double value);
    void writeBytes(QByteArrayView bytes); // the bytes alone, no count
    void writeUtf8(const QString &text); // u32 byte count, then the bytes
    void writeShortUtf8(const QString &text); // u8 byte count, then the bytes: at most 255
    void writeKey(const StoreKey &key);
    void writeValue(const StoreValue &value); // tag, then its layout
    void writeRecordFields(const RecordFields &fields);

    // Overwrites four bytes at an earlier position (the frame length).
    void patchU32(qsizetype position, quint32 value);

    qsizetype size() const { return m_size; }
    const char *data() const { return m_buffer.constData(); }
    QByteArrayView bytes() const { return QByteArrayView(m_buffer.constData(), m_size); }
    void truncate(qsizetype size) { m_size = size; }

private:
    char *reserve(qsizetype count);
    void writeCount(qsizetype count);
    void writeTag(ValueTag tag) { writeU8(quint8(tag)); }
    void writeRefList(const StoreRefList &refs);
    void writeRegistered(const StoreValue &value);
    template <typename List, typename WriteElement>
    void writeList(const List &list, WriteElement writeElement);

    const TypeRegistry &m_registry;
    QByteArray m_buffer;
    qsizetype m_size = 0;
    int m_depth = 0;
};
