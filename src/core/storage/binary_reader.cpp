/*
 * Turns a byte range into keys, values and record fields by moving one position forward through
 * it. Reads end in take(), the single place that checks the bounds and advances. readValue() reads
 * a tag and readTagged() picks the layout for it; lists and maps call back into readValue() for
 * their elements. A tag outside the built-in set goes to an adapter from the registry, which goes
 * on reading from this same reader. A throw does not rewind the position.
 */
#include "core/storage/binary_reader.h"

#include "core/storage/nesting_guard.h"
#include "core/storage/store_error.h"
#include "core/storage/strict_utf8.h"
#include "core/storage/type_registry.h"

#include <QtEndian>

#include <bit>
#include <cmath>

namespace {

const char *const notEnoughBytes = "Not enough bytes available.";
const char *const unsupportedKeyType = "Unsupported key type. Frame might be corrupted.";
const char *const unknownTypeIdPrefix = "Cannot read, unknown typeId: ";
const char *const unknownTypeIdSuffix = ". Did you forget to register an adapter?";

// 2^63: the first double above the range of qint64 (-2^63 itself is in range).
constexpr double int64Limit = 9223372036854775808.0;

// The smallest encoded size of one element, to bound a count before anything is allocated.
constexpr qsizetype taggedValueMin = 1;
// Two tagged values of at least one byte each.
constexpr qsizetype mapEntryMin = 2;
// The kind byte plus the length byte of an empty text; an integer key takes 5 bytes.
constexpr qsizetype keyMin = 2;

} // namespace

BinaryReader::BinaryReader(const TypeRegistry &registry, QByteArrayView bytes)
    : m_registry(registry), m_bytes(bytes)
{
}

const char *BinaryReader::take(qsizetype count)
{
    // Comparing with remaining() instead of adding count to the position avoids an overflow, and a
    // refused take() leaves the position unchanged.
    if (count < 0 || count > remaining())
        throw StoreError(QString::fromUtf8(notEnoughBytes));
    const char *at = m_bytes.data() + m_position;
    m_position += count;
    return at;
}

quint8 BinaryReader::readU8()
{
    return quint8(*take(1));
}

quint32 BinaryReader::readU32()
{
    return qFromLittleEndian<quint32>(take(sizeof(quint32)));
}

double BinaryReader::readF64()
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(take(sizeof(quint64))));
}

qint64 BinaryReader::readInteger()
{
    const double value = readF64();
    // Negated so that NaN, for which both comparisons are false, is refused too. The test must
    // precede the cast, which is undefined for a double out of range.
    if (!(value >= -int64Limit && value < int64Limit))
        throw StoreError(QStringLiteral("Cannot read %1 as an integer.").arg(value));
    return qint64(value);
}

QByteArrayView BinaryReader::readBytes(qsizetype count)
{
    // The view points into the source bytes, so a caller that keeps the data must copy it, as the
    // Bytes case in readTagged() does.
    return QByteArrayView(take(count), count);
}

QString BinaryReader::readUtf8(qsizetype byteCount)
{
    std::optional<QString> text = decodeStrictUtf8(readBytes(byteCount));
    if (!text)
        throw StoreError(QStringLiteral("Malformed UTF-8 in a text of %1 bytes.").arg(byteCount));
    return std::move(*text);
}

QString BinaryReader::readShortUtf8()
{
    return readUtf8(readU8());
}

StoreKey BinaryReader::readKey()
{
    switch (KeyKind(readU8())) {
    case KeyKind::Int:
        return readU32();
    case KeyKind::Text:
        return readShortUtf8();
    }
    throw StoreError(QString::fromUtf8(unsupportedKeyType));
}

// A count whose elements cannot fit in what remains is refused before any allocation.
void BinaryReader::requireRoom(quint32 count, qsizetype minBytesEach) const
{
    // Widened before multiplying: 536870912 elements of 8 bytes make 4294967296, which would wrap
    // to 0 in 32 bits and pass the test.
    if (qsizetype(count) * minBytesEach > remaining())
        throw StoreError(QString::fromUtf8(notEnoughBytes));
}

quint32 BinaryReader::readCount(qsizetype minBytesEach)
{
    const quint32 count = readU32();
    requireRoom(count, minBytesEach);
    return count;
}

template <typename List, typename ReadElement>
List BinaryReader::readList(qsizetype minBytesEach, ReadElement readElement)
{
    const quint32 count = readCount(minBytesEach);
    List list;
    list.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        list.push_back(readElement());
    return list;
}

StoreValue BinaryReader::readValue()
{
    // Elements of lists and maps come back through here, so m_depth follows the nesting of the
    // whole value.
    const NestingGuard guard(m_depth);
    return readTagged(readU8());
}

StoreValue BinaryReader::readTagged(quint8 tag)
{
    switch (ValueTag(tag)) {
    case ValueTag::Null:
        return StoreValue();
    case ValueTag::Int:
        return readInteger();
    case ValueTag::Double:
        return readF64();
    case ValueTag::Bool:
        // Any nonzero byte reads as true, although the writer emits 1.
        return readU8() != 0;
    case ValueTag::Text:
        return readUtf8(readU32());
    case ValueTag::Bytes:
        return readBytes(readU32()).toByteArray();
    case ValueTag::IntList:
        return readList<QList<qint64>>(sizeof(double), [this] { return readInteger(); });
    case ValueTag::DoubleList:
        return readList<QList<double>>(sizeof(double), [this] { return readF64(); });
    case ValueTag::BoolList:
        return readList<QList<bool>>(1, [this] { return readU8() != 0; });
    case ValueTag::TextList:
        return readList<QStringList>(sizeof(quint32), [this] { return readUtf8(readU32()); });
    case ValueTag::List:
        return readList<StoreList>(taggedValueMin, [this] { return readValue(); });
    case ValueTag::Map:
        return readList<StoreMap>(mapEntryMin, [this] {
            StoreValue key = readValue();
            return StoreMapEntry{std::move(key), readValue()};
        });
    case ValueTag::RefList:
        return readRefList();
    }
    // Reached for a tag without a case above, such as 17 of BigIntAdapter or 18 of
    // DateTimeAdapter.
    return readRegistered(tag);
}

StoreRefList BinaryReader::readRefList()
{
    const quint32 count = readU32();
    StoreRefList refs{readShortUtf8(), {}};
    // The count precedes the collection name, but it is checked only now: earlier, the bytes of
    // the name would have counted as room for keys.
    requireRoom(count, keyMin);
    refs.keys.reserve(count);
    for (quint32 i = 0; i < count; ++i)
        refs.keys.push_back(readKey());
    return refs;
}

StoreValue BinaryReader::readRegistered(quint8 tag)
{
    const TypeAdapter *adapter = m_registry.adapterForTag(tag);
    if (!adapter)
        throw StoreError(QString::fromUtf8(unknownTypeIdPrefix) + QString::number(tag)
                         + QString::fromUtf8(unknownTypeIdSuffix));
    // The tag is already consumed. The adapter must read exactly what its write() produced, since
    // no stored length would let the reader find the next value otherwise.
    return adapter->read(*this);
}

RecordFields BinaryReader::readRecordFields()
{
    RecordFields fields;
    const quint8 count = readU8();
    // With the largest count, 255, the loop ends when i reaches 255, so the quint8 does not wrap.
    for (quint8 i = 0; i < count; ++i) {
        const quint8 index = readU8();
        fields.set(index, readValue());
    }
    return fields;
}
