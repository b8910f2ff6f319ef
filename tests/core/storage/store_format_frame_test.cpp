/*
 * Pins down the frame format by decoding hand-built bytes and by walking frames that the codec
 * encoded itself. Decoding has three outcomes: a frame; success without a frame, where the length
 * or checksum does not hold; and an error, where the checksum matches but the key or value cannot
 * be read.
 */
#include "core/storage/frame_codec.h"
#include "store_format_bytes.h"

#include <gtest/gtest.h>

using namespace store_format;

namespace {

// Works on its own copy, so the shared constants stay intact for the other cases.
QByteArray flipBit(QByteArray bytes, qsizetype index)
{
    bytes[index] = char(bytes[index] ^ 0x10);
    return bytes;
}

// Key kind 0 followed by the number 7 as 4 little-endian bytes, 5 bytes in total.
const QByteArray intKey7 = hex("00 07000000");
// Takes 18 bytes: 4 of length, 3 of key, 1 of tag, 4 of text length, 2 of text and 4 of checksum.
const QByteArray valueFrame = frameOf(textKey("k") + hex("04 02000000") + "hi");

// The fields from key to length are compared for Valid cases only, and error for Error cases only.
// A Valid case without a value is a deletion.
struct FrameCase
{
    const char *name;
    QByteArray image;
    qint64 offset;
    enum { Valid, NoFrame, Error } outcome;
    StoreKey key = quint32(0);
    std::optional<StoreValue> value = std::nullopt;
    quint32 length = 0;
    QString error = {};
};

std::vector<FrameCase> frameCases()
{
    const QByteArray unknownTagFrame = frameOf(intKey7 + hex("0d"));
    // Lengths count the whole frame. Deleting "abcde" takes 4 + 2 + 5 + 4 = 15 bytes, and the 17
    // of the skipped-bytes case include the two surplus ones, so a walk lands on the next frame.
    // Flipping the bit in the length turns 18 into 2, below the minimum of 8, while 19 points one
    // byte past the image. The Error cases go through frameOf to get a matching checksum;
    // otherwise they would end as NoFrame.
    return {
        {"empty image", {}, 0, FrameCase::NoFrame},
        {"value", valueFrame, 0, FrameCase::Valid, "k", StoreValue("hi"), 18},
        {"empty text key", frameOf(hex("01 00")), 0, FrameCase::Valid, "", std::nullopt, 10},
        {"text key deletion is L + 10", frameOf(textKey("abcde")), 0, FrameCase::Valid, "abcde",
         std::nullopt, 15},
        {"integer key deletion is 13", frameOf(intKey7), 0, FrameCase::Valid, quint32(7), std::nullopt, 13},
        {"largest integer key", frameOf(hex("00 ffffffff")), 0, FrameCase::Valid, quint32(0xffffffff),
         std::nullopt, 13},
        {"second frame at its offset", valueFrame + frameOf(intKey7), valueFrame.size(),
         FrameCase::Valid, quint32(7), std::nullopt, 13},
        {"bytes after the value are skipped", frameOf(intKey7 + hex("03 01 ffff")), 0,
         FrameCase::Valid, quint32(7), StoreValue(true), 17},
        {"length 7", u32(7) + hex("000000"), 0, FrameCase::NoFrame},
        {"length 0", u32(0) + hex("00000000"), 0, FrameCase::NoFrame},
        {"length past the end", u32(19) + valueFrame.mid(4), 0, FrameCase::NoFrame},
        {"flipped bit in the checksum", flipBit(valueFrame, valueFrame.size() - 1), 0,
         FrameCase::NoFrame},
        {"flipped bit in the body", flipBit(valueFrame, 9), 0, FrameCase::NoFrame},
        {"flipped bit in the length", flipBit(valueFrame, 0), 0, FrameCase::NoFrame},
        {"1 stray byte", valueFrame + hex("11"), valueFrame.size(), FrameCase::NoFrame},
        {"2 stray bytes", valueFrame + hex("1100"), valueFrame.size(), FrameCase::NoFrame},
        {"3 stray bytes", valueFrame + hex("110000"), valueFrame.size(), FrameCase::NoFrame},
        {"offset past the end", valueFrame, valueFrame.size() + 1, FrameCase::NoFrame},
        {"key kind 2", frameOf(hex("02 00")), 0, FrameCase::Error, quint32(0), std::nullopt, 0,
         "Unsupported key type. Frame might be corrupted."},
        {"key longer than the frame", frameOf(hex("01 05 6162")), 0, FrameCase::Error, quint32(0),
         std::nullopt, 0, "Not enough bytes available."},
        {"value runs past the checksum", frameOf(intKey7 + hex("04 05000000 6162")), 0,
         FrameCase::Error, quint32(0), std::nullopt, 0, "Not enough bytes available."},
        {"unassigned tag", unknownTagFrame, 0, FrameCase::Error, quint32(0), std::nullopt, 0,
         "Cannot read, unknown typeId: 13. Did you forget to register an adapter?"},
        {"record tag without serializer", frameOf(intKey7 + hex("ff 00")), 0, FrameCase::Error,
         quint32(0), std::nullopt, 0,
         "Cannot read, unknown typeId: 255. Did you forget to register an adapter?"},
    };
}

} // namespace

TEST(StoreFormatFrame, DecodesValidAndRejectsInvalidFrames)
{
    // Left without adapters, so the record tag 255 has no serializer.
    TypeRegistry registry;
    FrameCodec codec(registry);
    for (const FrameCase &c : frameCases()) {
        SCOPED_TRACE(c.name);
        const auto decoded = codec.decode(c.image, c.offset);
        if (c.outcome == FrameCase::Error) {
            ASSERT_FALSE(decoded.ok());
            EXPECT_EQ(decoded.error(), c.error);
            continue;
        }
        ASSERT_TRUE(decoded.ok()) << decoded.error().toStdString();
        // Finding no frame is a successful result with an empty optional, so ok() alone does not
        // prove that a frame was read.
        if (c.outcome == FrameCase::NoFrame) {
            EXPECT_FALSE(decoded.value().has_value());
            continue;
        }
        ASSERT_TRUE(decoded.value().has_value());
        const Frame &frame = *decoded.value();
        EXPECT_EQ(frame.key, c.key);
        EXPECT_EQ(frame.value, c.value);
        EXPECT_EQ(frame.length, c.length);
        // The offset is counted from the start of the image, so the second frame of its case
        // reports 18 and not 0.
        EXPECT_EQ(frame.offset, c.offset);
    }
}

// Several frames of one write share a buffer; walking it by the lengths finds each again.
TEST(StoreFormatFrame, WalksFramesOfOneBufferByTheirLengths)
{
    TypeRegistry registry;
    FrameCodec codec(registry);
    BinaryWriter writer(registry);
    const StoreValue values[] = {StoreValue(QString(3000, u'x')), StoreValue(), StoreValue(7)};
    std::vector<quint32> lengths;
    // The key is taken before push_back grows the list, which gives the keys 0, 1 and 2.
    for (const StoreValue &value : values)
        lengths.push_back(codec.encode(writer, quint32(lengths.size()), &value));
    // A null value pointer encodes a deletion, unlike the empty StoreValue above, which is stored
    // as a value.
    codec.encode(writer, quint32(0), nullptr);

    const QByteArray image = writer.bytes().toByteArray();
    qint64 offset = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        const auto frame = codec.decode(image, offset);
        ASSERT_TRUE(frame.ok() && frame.value().has_value());
        EXPECT_EQ(frame.value()->key, StoreKey(quint32(i)));
        // Comparing optionals keeps a stored empty value apart from a frame that has no value.
        EXPECT_EQ(frame.value()->value, std::optional<StoreValue>(values[i]));
        EXPECT_EQ(frame.value()->length, lengths[i]);
        offset += frame.value()->length;
    }
    const auto deletion = codec.decode(image, offset);
    ASSERT_TRUE(deletion.ok() && deletion.value().has_value());
    EXPECT_TRUE(deletion.value()->isDeletion());
    // The deletion has to end exactly at the end of the buffer, which shows that the lengths
    // account for every byte written.
    EXPECT_EQ(offset + deletion.value()->length, image.size());
}
