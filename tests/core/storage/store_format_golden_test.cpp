/*
 * Pins the stored byte format to literal bytes from both sides: values are encoded and compared
 * with the bytes, and the bytes are decoded and compared with the values. The frame test uses one
 * codec and one writer, so its two frames land back to back in the same buffer. Apart from a
 * checksum check, the other tests work on single values through shared helpers.
 */
#include "core/storage/frame_codec.h"
#include "store_format_bytes.h"

#include <gtest/gtest.h>

using namespace store_format;

namespace {

const QByteArray versionKey = "newFeatureShownVersion";
// The checksums come from an independent CRC-32 (IEEE) implementation.
const QByteArray versionFrame = u32(42) + textKey(versionKey) + hex("04 05000000") + "2.1.1"
    + hex("44 be 42 7c");
// A deletion is a frame with a key but no value. Both lengths count the whole frame: 4 length
// bytes, 24 key bytes (kind, length, 22 characters) and 4 checksum bytes make 32, and the value's
// 10 bytes make 42.
const QByteArray versionDeletion = u32(32) + textKey(versionKey) + hex("6e 44 3a ae");

} // namespace

TEST(StoreFormatGolden, VersionFrameAndItsDeletion)
{
    TypeRegistry registry;
    FrameCodec codec(registry);
    BinaryWriter writer(registry);
    const StoreValue version("2.1.1");

    EXPECT_EQ(codec.encode(writer, QString::fromLatin1(versionKey), &version), 42u);
    EXPECT_EQ(codec.encode(writer, QString::fromLatin1(versionKey), nullptr), 32u);
    EXPECT_EQ(writer.bytes().toByteArray(), versionFrame + versionDeletion);

    const QByteArray image = versionFrame + versionDeletion;
    const auto first = codec.decode(image, 0);
    ASSERT_TRUE(first.ok() && first.value().has_value()) << first.error().toStdString();
    EXPECT_EQ(first.value()->key, StoreKey(QString::fromLatin1(versionKey)));
    EXPECT_EQ(first.value()->value, std::optional<StoreValue>(version));
    // The second frame starts where the first one ended, at the 42 that the first encode returned.
    const auto second = codec.decode(image, 42);
    ASSERT_TRUE(second.ok() && second.value().has_value());
    EXPECT_TRUE(second.value()->isDeletion());
    EXPECT_EQ(second.value()->offset, 42);
    EXPECT_EQ(second.value()->length, 32u);
}

TEST(StoreFormatGolden, CrcIsIeeeCrc32)
{
    // The well-known check value of this CRC for the nine ASCII digits; another polynomial or bit
    // order would not give it.
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef *>("123456789"), 9), 0xCBF43926u);
}

TEST(StoreFormatGolden, IntegerAndDoubleShareBytesButKeepTheirKind)
{
    TypeRegistry registry;
    // 22 as a little-endian IEEE double; the tag in front tells the reader which kind to restore.
    const QByteArray twentyTwo = hex("00 00 00 00 00 00 36 40");
    EXPECT_EQ(encodeValue(registry, 22), hex("01") + twentyTwo);
    EXPECT_EQ(encodeValue(registry, 22.0), hex("02") + twentyTwo);

    const Decoded integer = decodeValue(registry, hex("01") + twentyTwo);
    ASSERT_TRUE(std::holds_alternative<StoreValue>(integer));
    EXPECT_EQ(std::get<StoreValue>(integer).kind(), StoreValue::Kind::Int);
    EXPECT_EQ(std::get<StoreValue>(integer).toInt(), 22);
    const Decoded floating = decodeValue(registry, hex("02") + twentyTwo);
    ASSERT_TRUE(std::holds_alternative<StoreValue>(floating));
    EXPECT_EQ(std::get<StoreValue>(floating).kind(), StoreValue::Kind::Double);
}

// Just before the epoch the millisecond count rounds down to -1, not toward zero.
TEST(StoreFormatGolden, TimeJustBeforeTheEpochIsMinusOneMillisecond)
{
    TypeRegistry registry;
    const QDateTime utc = QDateTime::fromString(QStringLiteral("1969-12-31T23:59:59.999Z"), Qt::ISODateWithMs);
    ASSERT_EQ(utc.timeSpec(), Qt::UTC);
    EXPECT_EQ(encodeValue(registry, utc), hex("12") + f64(-1) + hex("01"));
    // The same instant in local form, so just the trailing UTC flag differs.
    EXPECT_EQ(encodeValue(registry, utc.toLocalTime()), hex("12") + f64(-1) + hex("00"));

    const Decoded decoded = decodeValue(registry, hex("12") + f64(-1) + hex("01"));
    ASSERT_TRUE(std::holds_alternative<StoreValue>(decoded));
    const QDateTime read = std::get<StoreValue>(decoded).toDateTime();
    EXPECT_EQ(read.toMSecsSinceEpoch(), -1);
    EXPECT_EQ(read.timeSpec(), Qt::UTC);
}
