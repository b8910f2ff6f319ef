/*
 * Stores a big integer as one length byte followed by its decimal text. The same text check runs
 * on reading and on writing, so a malformed number neither enters nor leaves the store through
 * here.
 */
#include "core/storage/big_int_adapter.h"

#include "core/storage/binary_reader.h"
#include "core/storage/binary_writer.h"
#include "core/storage/store_error.h"

#include <algorithm>
#include <limits>

namespace {

// What the writer of this tag produces: an optional minus sign, then at least one digit.
void checkDecimal(const QString &decimal)
{
    const qsizetype digitsStart = decimal.startsWith(u'-') ? 1 : 0;
    // The size test refuses "" and a lone "-", which std::all_of would accept because it is true
    // for an empty range.
    const bool valid = decimal.size() > digitsStart
        && std::all_of(decimal.begin() + digitsStart, decimal.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!valid)
        throw StoreError(QStringLiteral("Invalid big integer: \"%1\".").arg(decimal));
}

} // namespace

bool BigIntAdapter::holdsExactly(const StoreValue &value) const
{
    return value.kind() == StoreValue::Kind::BigInt;
}

bool BigIntAdapter::holds(const StoreValue &value) const
{
    return holdsExactly(value);
}

StoreValue BigIntAdapter::read(BinaryReader &reader) const
{
    const quint8 length = reader.readU8();
    StoreBigInt number{reader.readUtf8(length)};
    checkDecimal(number.decimal);
    return number;
}

void BigIntAdapter::write(BinaryWriter &writer, const StoreValue &value) const
{
    const QString &decimal = value.toBigInt().decimal;
    checkDecimal(decimal);
    // The length byte counts the minus sign too, so a negative number may have at most 254 digits.
    if (decimal.size() > std::numeric_limits<quint8>::max())
        throw StoreError(QStringLiteral("Big integer too long: %1 digits.").arg(decimal.size()));
    writer.writeU8(quint8(decimal.size()));
    // After the check the text is pure ASCII, so its Latin-1 bytes match the length written and
    // the UTF-8 that read() expects.
    writer.writeBytes(decimal.toLatin1());
}
