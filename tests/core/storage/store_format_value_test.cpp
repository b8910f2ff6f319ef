/*
 * Lists values next to their exact bytes and checks them against the value encoder and decoder.
 * Forms the writer produces are tested in both directions against the literal bytes, so a mistake
 * shared by writer and reader cannot cancel out; forms that are just accepted on reading are
 * tested one way. A last test covers StoreValue equality, on which the other comparisons rest.
 */
#include "store_format_bytes.h"

#include <gtest/gtest.h>

using namespace store_format;

namespace {

// Equal values, and for times the same UTC-or-local form, which == ignores.
void expectSame(const Decoded &decoded, const StoreValue &expected)
{
    // A failed ASSERT leaves just this helper, so the caller goes on with its next case; without
    // it std::get would throw.
    ASSERT_TRUE(std::holds_alternative<StoreValue>(decoded)) << errorOf(decoded).toStdString();
    const StoreValue &value = std::get<StoreValue>(decoded);
    EXPECT_EQ(value, expected);
    if (expected.kind() == StoreValue::Kind::DateTime) {
        EXPECT_EQ(value.toDateTime().timeSpec(), expected.toDateTime().timeSpec());
    }
}

struct ValueCase
{
    const char *name;
    StoreValue value;
    QByteArray bytes;
};

std::vector<ValueCase> writtenCases()
{
    const QByteArray longText(10000, 'x');
    // Text lengths count bytes: "é" is one character with length 2. Names in reference lists and
    // big integers have a one-byte length instead of four. Text lists and general lists have
    // separate tags, so an empty text list must not turn into a general one. Map keys may differ
    // in kind, and entries stay in the order given.
    return {
        {"null", StoreValue(), hex("00")},
        {"integer", -3, hex("01") + f64(-3)},
        {"double", 0.5, hex("02") + f64(0.5)},
        {"true", true, hex("03 01")},
        {"false", false, hex("03 00")},
        {"text", QStringLiteral("\u00e9"), hex("04 02000000 c3a9")},
        {"text longer than the first buffer", QString::fromLatin1(longText), hex("04") + u32(10000) + longText},
        {"bytes", QByteArray("\x00\xff", 2), hex("05 02000000 00ff")},
        {"integer list", QList<qint64>{-3, qint64(1) << 40}, hex("06 02000000") + f64(-3) + f64(0x1p40)},
        {"double list", QList<double>{0.5}, hex("07 01000000") + f64(0.5)},
        {"boolean list", QList<bool>{true, false}, hex("08 02000000 01 00")},
        {"empty text list keeps tag 9", QStringList{}, hex("09 00000000")},
        {"text list", QStringList{"a", ""}, hex("09 02000000 01000000 61 00000000")},
        {"texts with a null", StoreList{"a", nullptr}, hex("0a 02000000 04 01000000 61 00")},
        {"texts in a general list", StoreList{"a"}, hex("0a 01000000 04 01000000 61")},
        {"map keeps entry order",
         StoreMap{{"k", nullptr}, {1, StoreList{true}}},
         hex("0b 02000000 04 01000000 6b 00 01") + f64(1) + hex("0a 01000000 03 01")},
        {"reference list", StoreRefList{"hosts", {quint32(7), "k"}},
         hex("0c 02000000 05 686f737473 00 07000000 01 01 6b")},
        {"big integer", StoreBigInt{"-12"}, hex("11 03 2d3132")},
        {"UTC date-time", QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC), hex("12") + f64(1000) + hex("01")},
        {"local date-time", QDateTime::fromMSecsSinceEpoch(1000, Qt::LocalTime),
         hex("12") + f64(1000) + hex("00")},
    };
}

// Forms that are read but that the writer never produces.
std::vector<ValueCase> readOnlyCases()
{
    // -2.7 reads as -2, where rounding down would give -3. The big integer is 2^64, too large for
    // a 64-bit integer, and its length 0x14 stands for 20 digits.
    return {
        {"any non-zero byte is true", true, hex("03 07")},
        {"boolean list element", QList<bool>{true}, hex("08 01000000 02")},
        {"integer truncates toward zero", -2, hex("01") + f64(-2.7)},
        {"positive integer truncates", 2, hex("01") + f64(2.9)},
        {"integer list truncates", QList<qint64>{0}, hex("06 01000000") + f64(-0.5)},
        {"date-time without zone reads as local", QDateTime::fromMSecsSinceEpoch(-1, Qt::LocalTime),
         hex("10") + f64(-1)},
        {"UTC flag takes any non-zero byte", QDateTime::fromMSecsSinceEpoch(5, Qt::UTC),
         hex("12") + f64(5) + hex("02")},
        {"positive big integer", StoreBigInt{"18446744073709551616"},
         hex("11 14") + "18446744073709551616"},
    };
}

} // namespace

TEST(StoreFormatValue, EachKindTakesItsTagAndReadsBack)
{
    TypeRegistry registry;
    for (const ValueCase &c : writtenCases()) {
        SCOPED_TRACE(c.name);
        // Hex text on both sides keeps a mismatch readable.
        EXPECT_EQ(encodeValue(registry, c.value).toHex(' '), c.bytes.toHex(' '));
        expectSame(decodeValue(registry, c.bytes), c.value);
    }
}

TEST(StoreFormatValue, ReadsFormsThatAreNeverWritten)
{
    TypeRegistry registry;
    for (const ValueCase &c : readOnlyCases()) {
        SCOPED_TRACE(c.name);
        // There is no encoding check, since the bytes would differ: true read from 03 07 is
        // written as 03 01.
        expectSame(decodeValue(registry, c.bytes), c.value);
    }
}

TEST(StoreFormatValue, ListsAndMapsCompareDeeply)
{
    const StoreValue nested = StoreList{StoreMap{{"k", QStringList{"a"}}}};
    // Two separately built values, so equality has to come from the nested contents.
    EXPECT_EQ(nested, StoreValue(StoreList{StoreMap{{"k", QStringList{"a"}}}}));
    EXPECT_NE(nested, StoreValue(StoreList{StoreMap{{"k", QStringList{"b"}}}}));
    // Kind is part of equality: the same text in two list types differs, and so do 1 and 1.0.
    EXPECT_NE(StoreValue(StoreList{"a"}), StoreValue(QStringList{"a"}));
    EXPECT_NE(StoreValue(1), StoreValue(1.0));
}
