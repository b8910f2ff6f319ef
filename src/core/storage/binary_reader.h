#pragma once

#include "core/storage/record_fields.h"
#include "core/storage/store_key.h"
#include "core/storage/store_value.h"

#include <QByteArrayView>

class TypeRegistry;

// Decodes keys and tagged values from a bounded byte range. Every failure throws StoreError
// with the format's message ("Not enough bytes available." and so on); counts are checked
// against the bytes that remain and nesting is depth-limited, so any input is safe.
class BinaryReader
{
public:
    BinaryReader(const TypeRegistry &registry, QByteArrayView bytes);

    quint8 readU8();
    quint32 readU32();
    double readF64();
    QString readUtf8(qsizetype byteCount); // strict: malformed UTF-8 throws
    StoreKey readKey();
    StoreValue readValue();
    RecordFields readRecordFields();

    qsizetype position() const { return m_position; }
    qsizetype remaining() const { return m_bytes.size() - m_position; }

private:
    const TypeRegistry &m_registry;
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
    int m_depth = 0;
};
