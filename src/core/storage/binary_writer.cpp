/*
 * Appends encoded values to one buffer in the layouts that BinaryReader decodes, so a change to a
 * layout here needs the same change there. Appending goes through reserve(), which grows the
 * buffer and advances m_size; the buffer's own size is its capacity, and only the first m_size
 * bytes are content. writeValue() puts a tag before each payload and recurses for lists and maps,
 * while date-times, big integers and records go to an adapter that writes back into this writer. A
 * throw part-way keeps the bytes already appended; a caller can note size() beforehand and
 * truncate() to it.
 */
#include "core/storage/binary_writer.h"

#include "core/storage/nesting_guard.h"
#include "core/storage/store_error.h"
#include "core/storage/stored_record.h"
#include "core/storage/type_name.h"
#include "core/storage/type_registry.h"

#include <QtEndian>

#include <bit>
#include <cstring>
#include <limits>

namespace {

constexpr qsizetype initialCapacity = 4096;
constexpr qsizetype maxShortText = std::numeric_limits<quint8>::max();
constexpr qsizetype maxFields = std::numeric_limits<quint8>::max();
const char *const unknownTypePrefix = "Cannot write, unknown type: ";
const char *const unknownTypeSuffix = ". Did you forget to register an adapter?";

// Names the type for the unknown-type message. Only the three kinds sent to writeRegistered() get
// here, so the default branch means a big integer.
QString typeNameOf(const StoreValue &value)
{
    switch (value.kind()) {
    case StoreValue::Kind::Record: {
        // The pointer is set, because writeRegistered() has already written an empty record as a
        // null.
        const StoredRecord &record = *value.toRecord();
        return readableTypeName(typeid(record));
    }
    case StoreValue::Kind::DateTime:
        return readableTypeName(typeid(QDateTime));
    default:
        return readableTypeName(typeid(StoreBigInt));
    }
}

} // namespace

BinaryWriter::BinaryWriter(const TypeRegistry &registry)
    : m_registry(registry), m_buffer(initialCapacity, Qt::Uninitialized)
{
}

// Returns the place for count new bytes, which the caller must fill at once: they are
// uninitialized, and the next reserve() may move the buffer and leave the pointer dangling.
char *BinaryWriter::reserve(qsizetype count)
{
    const qsizetype needed = m_size + count;
    // With 4090 bytes used and 10 more wanted, needed is 4100, twice that is 8200, and the buffer
    // grows from 4096 to 16384.
    if (needed > m_buffer.size())
        m_buffer.resize(qsizetype(std::bit_ceil(quint64(needed) * 2)));
    char *at = m_buffer.data() + m_size;
    m_size = needed;
    return at;
}

void BinaryWriter::writeU8(quint8 value)
{
    *reserve(1) = char(value);
}

void BinaryWriter::writeU32(quint32 value)
{
    qToLittleEndian(value, reserve(sizeof value));
}

void BinaryWriter::writeF64(double value)
{
    qToLittleEndian(std::bit_cast<quint64>(value), reserve(sizeof value));
}

void BinaryWriter::writeBytes(QByteArrayView bytes)
{
    // An empty view may hold a null pointer, which memcpy must not receive even for zero bytes.
    if (!bytes.isEmpty())
        std::memcpy(reserve(bytes.size()), bytes.data(), size_t(bytes.size()));
}

void BinaryWriter::writeCount(qsizetype count)
{
    // Without this test the cast would wrap, and 4294967296 elements would be written with a count
    // of 0.
    if (count > qsizetype(std::numeric_limits<quint32>::max()))
        throw StoreError(QStringLiteral("Cannot write %1 elements: a count holds 32 bits.").arg(count));
    writeU32(quint32(count));
}

void BinaryWriter::writeUtf8(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    writeCount(utf8.size());
    writeBytes(utf8);
}

void BinaryWriter::writeShortUtf8(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The limit applies to encoded bytes, not characters: 128 characters of two bytes each make
    // 256 and are refused.
    if (utf8.size() > maxShortText)
        throw StoreError(QStringLiteral("Cannot write a text of %1 UTF-8 bytes here: at most %2 fit.")
                             .arg(utf8.size())
                             .arg(maxShortText));
    writeU8(quint8(utf8.size()));
    writeBytes(utf8);
}

void BinaryWriter::writeKey(const StoreKey &key)
{
    if (key.isInt()) {
        writeU8(quint8(KeyKind::Int));
        writeU32(key.toInt());
        return;
    }
    writeU8(quint8(KeyKind::Text));
    writeShortUtf8(key.text());
}

template <typename List, typename WriteElement>
void BinaryWriter::writeList(const List &list, WriteElement writeElement)
{
    writeCount(list.size());
    for (const auto &element : list)
        writeElement(element);
}

void BinaryWriter::writeValue(const StoreValue &value)
{
    // Adapters that call writeValue() on this writer share m_depth as well, so the limit covers
    // nesting through records too.
    const NestingGuard guard(m_depth);
    using Kind = StoreValue::Kind;
    switch (value.kind()) {
    case Kind::Null:
        writeTag(ValueTag::Null);
        return;
    case Kind::Int:
        writeTag(ValueTag::Int);
        // Integers travel as doubles, the form readInteger() expects; a double holds each integer
        // up to 2^53 in magnitude exactly.
        writeF64(double(value.toInt()));
        return;
    case Kind::Double:
        writeTag(ValueTag::Double);
        writeF64(value.toDouble());
        return;
    case Kind::Bool:
        writeTag(ValueTag::Bool);
        writeU8(value.toBool() ? 1 : 0);
        return;
    case Kind::Text:
        writeTag(ValueTag::Text);
        writeUtf8(value.toText());
        return;
    case Kind::RefList:
        writeTag(ValueTag::RefList);
        writeRefList(value.toRefList());
        return;
    case Kind::Bytes:
        writeTag(ValueTag::Bytes);
        writeCount(value.toBytes().size());
        writeBytes(value.toBytes());
        return;
    case Kind::IntList:
        writeTag(ValueTag::IntList);
        writeList(value.toIntList(), [this](qint64 e) { writeF64(double(e)); });
        return;
    case Kind::DoubleList:
        writeTag(ValueTag::DoubleList);
        writeList(value.toDoubleList(), [this](double e) { writeF64(e); });
        return;
    case Kind::BoolList:
        writeTag(ValueTag::BoolList);
        writeList(value.toBoolList(), [this](bool e) { writeU8(e ? 1 : 0); });
        return;
    case Kind::TextList:
        writeTag(ValueTag::TextList);
        writeList(value.toTextList(), [this](const QString &e) { writeUtf8(e); });
        return;
    case Kind::List:
        writeTag(ValueTag::List);
        writeList(value.toList(), [this](const StoreValue &e) { writeValue(e); });
        return;
    case Kind::Map:
        writeTag(ValueTag::Map);
        writeList(value.toMap(), [this](const StoreMapEntry &e) {
            writeValue(e.key);
            writeValue(e.value);
        });
        return;
    case Kind::DateTime:
    case Kind::BigInt:
    case Kind::Record:
        writeRegistered(value);
        return;
    }
}

void BinaryWriter::writeRefList(const StoreRefList &refs)
{
    // The order count, collection name, keys is what readRefList() relies on. The name goes
    // through the short form, so it too is limited to 255 UTF-8 bytes.
    writeCount(refs.keys.size());
    writeShortUtf8(refs.collection);
    for (const StoreKey &key : refs.keys)
        writeKey(key);
}

void BinaryWriter::writeRegistered(const StoreValue &value)
{
    // A record field left empty is a null, not a record of unknown type.
    if (value.kind() == StoreValue::Kind::Record && !value.toRecord()) {
        writeTag(ValueTag::Null);
        return;
    }
    // Looked up before the tag is written, so an unknown type leaves no tag without a payload
    // behind.
    const TypeRegistry::Match match = m_registry.adapterForValue(value);
    if (!match.adapter)
        throw StoreError(QString::fromUtf8(unknownTypePrefix) + typeNameOf(value)
                         + QString::fromUtf8(unknownTypeSuffix));
    // The tag goes first because the reader picks the adapter by it. It takes one byte, so a
    // registered tag must lie within 0 to 255; the adapter writes the payload alone.
    writeU8(quint8(match.tag));
    match.adapter->write(*this, value);
}

void BinaryWriter::writeRecordFields(const RecordFields &fields)
{
    const auto &entries = fields.entries();
    // Checked up front, since the count byte would wrap for 256 fields and read back as 0.
    if (qsizetype(entries.size()) > maxFields)
        throw StoreError(QStringLiteral("Cannot write a record of %1 fields: at most %2 fit.")
                             .arg(entries.size())
                             .arg(maxFields));
    writeU8(quint8(entries.size()));
    for (const auto &[index, value] : entries) {
        writeU8(index);
        writeValue(value);
    }
}

void BinaryWriter::patchU32(qsizetype position, quint32 value)
{
    // Q_ASSERT does nothing in release builds, so the caller must keep this rule: with 10 bytes
    // written, the last valid position is 6. Neither m_size nor the capacity changes here.
    Q_ASSERT(position >= 0 && position + qsizetype(sizeof value) <= m_size);
    qToLittleEndian(value, m_buffer.data() + position);
}
