/*
 * Feeds malformed or oversized input to the value decoder, the encoder and the frame codec, checks
 * that it is refused, and probes several limits with the nearest input that must still pass.
 * Failures in decodeValue come back as a message inside the result, while encoding and readKey
 * throw StoreError. Table-driven tests run their cases through one helper that compares the start
 * of the message.
 */
#include "core/storage/frame_codec.h"
#include "core/storage/stored_record.h"
#include "store_format_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace store_format;

namespace {

struct BadBytes
{
    const char *name;
    QByteArray bytes;
    QString errorStart;
};

// Text after the expected start of the message does not matter. The trace names the failing case,
// and a failed EXPECT lets the remaining cases run.
void expectRefused(const TypeRegistry &registry, const std::vector<BadBytes> &cases)
{
    for (const BadBytes &c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = errorOf(decodeValue(registry, c.bytes));
        EXPECT_TRUE(error.startsWith(c.errorStart)) << error.toStdString();
    }
}

// The innermost null counts as a level: 1 gives a bare null and 3 gives [[null]]. nestedListBytes
// counts the same way, so equal arguments describe equal values.
StoreValue nestedLists(int levels)
{
    StoreValue value;
    for (int i = 1; i < levels; ++i)
        value = StoreList{value};
    return value;
}

QByteArray nestedListBytes(int levels)
{
    return hex("0a 01000000").repeated(levels - 1) + hex("00");
}

// No test registers an adapter for this type, so writing it has to fail.
struct FormatTestOrphan : StoredRecord
{
};

} // namespace

// Here c0af is an overlong slash, eda080 encodes U+D800, e4b8 lacks its third byte and f4908080
// would be U+110000. The later cases put a bad byte into other places that hold text: a list
// element, a map key, a name and a big integer.
TEST(StoreFormatHardening, MalformedUtf8IsAnErrorWhereverTextIsRead)
{
    const QString malformed = QStringLiteral("Malformed UTF-8");
    expectRefused(TypeRegistry(), {
        {"overlong", hex("04 02000000 c0af"), malformed},
        {"surrogate", hex("04 03000000 eda080"), malformed},
        {"cut at the end", hex("04 03000000 61e4b8"), malformed},
        {"lone continuation", hex("04 01000000 80"), malformed},
        {"beyond U+10FFFF", hex("04 04000000 f4908080"), malformed},
        {"after valid non-ASCII text", hex("04 04000000 e4b8ad ff"), malformed},
        {"text list element", hex("09 01000000 01000000 ff"), malformed},
        {"map key", hex("0b 01000000 04 01000000 fe 00"), malformed},
        {"reference list name", hex("0c 00000000 01 ff"), malformed},
        {"big integer", hex("11 01 ff"), malformed},
    });
    TypeRegistry registry;
    const QByteArray keyBytes = hex("01 02 c0af");
    BinaryReader key(registry, keyBytes);
    EXPECT_THROW(key.readKey(), StoreError);
}

TEST(StoreFormatHardening, ValidNonAsciiAndALeadingByteOrderMarkAreKept)
{
    TypeRegistry registry;
    // The bytes efbbbf are U+FEFF; a decoder that strips a leading mark would return just "a" and
    // change the stored text.
    const Decoded bom = decodeValue(registry, hex("04 04000000 efbbbf61"));
    ASSERT_TRUE(std::holds_alternative<StoreValue>(bom)) << errorOf(bom).toStdString();
    EXPECT_EQ(std::get<StoreValue>(bom).toText(), QStringLiteral("\ufeffa"));
    const Decoded mixed = decodeValue(registry, hex("04 08000000 61 e4b8ad f09f9880"));
    ASSERT_TRUE(std::holds_alternative<StoreValue>(mixed));
    EXPECT_EQ(std::get<StoreValue>(mixed).toText(), QStringLiteral("a\u4e2d\U0001F600"));
}

// Each count claims far more than follows; none may be trusted for an allocation.
TEST(StoreFormatHardening, CountsBeyondTheRemainingBytesAreRefused)
{
    const QString notEnough = QStringLiteral("Not enough bytes available.");
    // A count of ffffffff claims 4294967295 elements or bytes. The double list is the near miss:
    // it claims two elements, 16 bytes, and holds 8.
    expectRefused(TypeRegistry(), {
        {"text", hex("04 ffffffff 61"), notEnough},
        {"bytes", hex("05 ffffffff 61"), notEnough},
        {"integer list", hex("06 ffffffff") + f64(1), notEnough},
        {"double list", hex("07 02000000") + f64(1), notEnough},
        {"boolean list", hex("08 ffffffff 01"), notEnough},
        {"text list", hex("09 ffffffff 00000000"), notEnough},
        {"general list", hex("0a ffffffff 00"), notEnough},
        {"map", hex("0b ffffffff 00 00"), notEnough},
        {"reference list", hex("0c ffffffff 00 0100"), notEnough},
        {"big integer", hex("11 05 31"), notEnough},
        {"tag alone", hex("01"), notEnough},
    });
}

TEST(StoreFormatHardening, NestingIsLimitedAlike)
{
    TypeRegistry registry;
    const int limit = 64;
    EXPECT_EQ(decodeValue(registry, nestedListBytes(limit)), Decoded(nestedLists(limit)));
    EXPECT_EQ(encodeValue(registry, nestedLists(limit)), nestedListBytes(limit));

    EXPECT_TRUE(errorOf(decodeValue(registry, nestedListBytes(limit + 1))).contains("nested"));
    // 64 maps, each with a null key and the next level as its value, plus the innermost null make
    // 65 levels.
    const QByteArray deepMap = hex("0b 01000000 00").repeated(limit) + hex("00");
    EXPECT_TRUE(errorOf(decodeValue(registry, deepMap)).contains("nested"));
    EXPECT_THROW(encodeValue(registry, nestedLists(limit + 1)), StoreError);
}

TEST(StoreFormatHardening, IntegersOutsideTheInt64RangeAreRefused)
{
    const QString notInteger = QStringLiteral("Cannot read ");
    // Integers are stored as doubles, so the bounds are doubles too: 2^63 is one more than the
    // largest qint64, while -2^63 is exactly the smallest.
    const double limit = 0x1p63;
    expectRefused(TypeRegistry(), {
        {"NaN", hex("01") + f64(std::nan("")), notInteger},
        {"infinity", hex("01") + f64(std::numeric_limits<double>::infinity()), notInteger},
        {"minus infinity", hex("01") + f64(-std::numeric_limits<double>::infinity()), notInteger},
        {"2^63", hex("01") + f64(limit), notInteger},
        {"-2^63 less a step", hex("01") + f64(std::nextafter(-limit, -1e300)), notInteger},
        {"in a list", hex("06 02000000") + f64(1) + f64(std::nan("")), notInteger},
    });
    TypeRegistry registry;
    EXPECT_EQ(decodeValue(registry, hex("01") + f64(-limit)),
              Decoded(StoreValue(std::numeric_limits<qint64>::min())));
    // The next double below 2^63 is 2^63 - 1024, the largest one that still fits.
    const double largest = std::nextafter(limit, 0.0);
    EXPECT_EQ(decodeValue(registry, hex("01") + f64(largest)), Decoded(StoreValue(qint64(largest))));
}

TEST(StoreFormatHardening, DateTimesBeyondTheLimitAreRefused)
{
    // 100 million days in milliseconds. This lies below 2^53, so adding 1 gives a distinct double
    // and the cases hit the first value past the limit.
    const double limit = 8.64e15;
    const QString outOfRange = QStringLiteral("Date-time out of range");
    expectRefused(TypeRegistry(), {
        {"past the limit", hex("12") + f64(limit + 1) + hex("01"), outOfRange},
        {"before minus the limit", hex("12") + f64(-limit - 1) + hex("01"), outOfRange},
        {"NaN", hex("12") + f64(std::nan("")) + hex("01"), outOfRange},
        {"without zone", hex("10") + f64(limit + 1), outOfRange},
    });
    TypeRegistry registry;
    const QDateTime last = QDateTime::fromMSecsSinceEpoch(qint64(limit), Qt::UTC);
    EXPECT_EQ(decodeValue(registry, hex("12") + f64(limit) + hex("01")), Decoded(StoreValue(last)));
    EXPECT_THROW(encodeValue(registry, last.addMSecs(1)), StoreError);
    EXPECT_THROW(encodeValue(registry, QDateTime()), StoreError);
}

TEST(StoreFormatHardening, BigIntegerMustBeDecimal)
{
    const QString invalid = QStringLiteral("Invalid big integer");
    expectRefused(TypeRegistry(), {
        {"letter", hex("11 02 3161"), invalid},
        {"empty", hex("11 00"), invalid},
        {"sign alone", hex("11 01 2d"), invalid},
        {"plus sign", hex("11 02 2b31"), invalid},
    });
    // The writer checks the digits too: the trailing space is enough to refuse the value.
    EXPECT_THROW(encodeValue(TypeRegistry(), StoreBigInt{"12 "}), StoreError);
}

// A refused frame leaves the buffer as it was, so the frames before it stay intact.
TEST(StoreFormatHardening, RefusedFramesLeaveTheWriterUnchanged)
{
    TypeRegistry registry;
    FrameCodec codec(registry);
    BinaryWriter writer(registry);
    const StoreValue one(1);
    codec.encode(writer, "a", &one);
    const QByteArray before = writer.bytes().toByteArray();

    const StoreValue orphan = RecordPtr(std::make_shared<FormatTestOrphan>());
    const StoreValue longName = StoreRefList{QString(256, u'n'), {}};
    const StoreValue deep = nestedLists(65);
    // Both keys take 256 UTF-8 bytes, one more than the length byte can hold. The second has just
    // 128 characters of two bytes each, so the limit is on bytes, not characters.
    const StoreKey byteKeys[] = {QString(256, u'k'), QString(128, QChar(0xe9))};
    for (const StoreKey &key : byteKeys)
        EXPECT_THROW(codec.encode(writer, key, nullptr), StoreError);
    for (const StoreValue *value : {&orphan, &longName, &deep})
        EXPECT_THROW(codec.encode(writer, "b", value), StoreError);
    EXPECT_EQ(writer.bytes().toByteArray(), before);

    // The longest key still fits, and the writer stays usable after the refusals: 4 length, 2 key
    // header, 255 key and 4 checksum bytes make 265.
    EXPECT_EQ(codec.encode(writer, QString(255, u'k'), nullptr), 255u + 10u);
    const auto last = codec.decode(writer.bytes(), before.size());
    ASSERT_TRUE(last.ok() && last.value().has_value());
    EXPECT_EQ(last.value()->key, StoreKey(QString(255, u'k')));
}
