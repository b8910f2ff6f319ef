/*
 * Checks the ZMODEM framing without any child process: streams built by the encoder, or written by
 * hand, go into the decoder or the engine in chosen cuts. Decoder events are recorded as short
 * strings, so that a whole exchange compares as one list. The engine tests collect what reaches
 * the terminal and the shell in two byte arrays.
 */
#include "core/zmodem/zmodem_crc.h"
#include "core/zmodem/zmodem_decoder.h"
#include "core/zmodem/zmodem_encoder.h"
#include "core/zmodem/zmodem_engine.h"
#include "core/zmodem/zmodem_protocol.h"

#include <QList>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// What a decoder reported, as text: "H<type>@<position>", "D<size>:<end>", "bad", "cancel".
class Recorder : public ZmodemDecoder::Listener
{
public:
    void onHeader(const ZmodemHeader &header) override
    {
        events << QStringLiteral("H%1@%2").arg(header.type).arg(header.position());
    }
    void onData(QByteArrayView payload, char end) override
    {
        events << QStringLiteral("D%1:%2").arg(payload.size()).arg(QLatin1Char(end));
        data += payload;
    }
    void onBadFrame() override { events << QStringLiteral("bad"); }
    void onCancel() override { events << QStringLiteral("cancel"); }

    QStringList events;
    QByteArray data;
};

// Gives 1280 bytes, five for each value: the value, '@', the value again, 0x7f and 0xff. The
// repeat after '@' covers escaping that depends on the byte before.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value)).append('@').append(char(value)).append(char(0x7f)).append(char(0xff));
    return bytes;
}

// Feeds the stream in pieces of the given size, the last one possibly shorter. The size must be
// above zero, or the loop would not advance.
Recorder decoded(const QByteArray &stream, qsizetype piece)
{
    Recorder recorder;
    ZmodemDecoder decoder(recorder);
    for (qsizetype from = 0; from < stream.size(); from += piece)
        decoder.feed(QByteArrayView(stream).sliced(from, std::min(piece, stream.size() - from)));
    return recorder;
}

// Both are the standard check values for these nine digits. A CRC with the same polynomial but a
// start value of 0xffff would give another result than 0x31c3.
TEST(ZmodemCodecTest, Crc16IsTheXmodemVariant)
{
    EXPECT_EQ(ZmodemCrc::crc16("123456789"), 0x31c3);
    EXPECT_EQ(ZmodemCrc::crc32("123456789"), 0xcbf43926u);
}

// Every header form and both CRCs, with and without escaped controls, read back whole however the stream is cut.
TEST(ZmodemCodecTest, WhatTheEncoderWritesDecodesBackInAnyCut)
{
    const QByteArray payload = everyByte();
    for (const bool crc32 : {false, true}) {
        for (const bool escapeControls : {false, true}) {
            ZmodemEncoder encoder;
            encoder.setEscapeControls(escapeControls);
            // The noise ends like the beginning of a header but with no valid form letter. The
            // decoder must drop it without an event and still find the real header right behind
            // it.
            QByteArray stream = "noise*\x18Z";
            encoder.hexHeader(stream, ZmodemHeader::at(zmodem::ZRPOS, 0x01020304));
            QByteArray binary;
            encoder.binaryHeader(binary, ZmodemHeader::at(zmodem::ZDATA, 77), crc32);
            encoder.dataSubpacket(binary, payload, zmodem::ZCRCG, crc32);
            encoder.dataSubpacket(binary, {}, zmodem::ZCRCQ, crc32);
            encoder.dataSubpacket(binary, payload.first(10), zmodem::ZCRCE, crc32);
            encoder.binaryHeader(binary, ZmodemHeader::at(zmodem::ZEOF, 0xfffffffe), crc32);
            stream += binary;
            // Matches 0 to 31 and 128 to 159, the values with neither bit of 0x60 set. The escape
            // byte is left out because it is in the stream either way.
            const auto rawControl = [](char byte) { return (byte & 0x60) == 0 && byte != zmodem::kDle; };
            EXPECT_EQ(std::any_of(binary.begin(), binary.end(), rawControl), !escapeControls);
            // 0x01020304 reads back as 16909060, and 0xfffffffe as 4294967294, which shows that
            // positions are unsigned. The empty subpacket is still reported, as D0.
            const QStringList expected{"H9@16909060", QStringLiteral("H10@77"), QStringLiteral("D%1:i").arg(payload.size()),
                                       "D0:j", "D10:h", "H11@4294967294"};
            for (const qsizetype piece : {qsizetype(1), qsizetype(7), stream.size()}) {
                SCOPED_TRACE(testing::Message() << "crc32 " << crc32 << " escape " << escapeControls << " piece " << piece);
                const Recorder recorder = decoded(stream, piece);
                EXPECT_EQ(recorder.events, expected);
                EXPECT_EQ(recorder.data, payload + payload.first(10));
            }
        }
    }
}

TEST(ZmodemCodecTest, DamageIsReportedAndFiveCansCancel)
{
    ZmodemEncoder encoder;
    QByteArray good;
    encoder.binaryHeader(good, ZmodemHeader::at(zmodem::ZDATA, 0), true);
    encoder.dataSubpacket(good, "hello", zmodem::ZCRCW, true);
    QByteArray flipped = good;
    // Flipping the lowest bit turns the 'e' into a 'd', an ordinary letter, so only the CRC can
    // reveal the damage.
    const qsizetype at = flipped.indexOf("hello") + 1;
    flipped[at] = char(flipped[at] ^ 1);
    EXPECT_EQ(decoded(flipped, 3).events, (QStringList{"H10@0", "bad"}));
    // After the damage the hunt goes on and the next header is read.
    EXPECT_EQ(decoded(flipped + good, 4).events, (QStringList{"H10@0", "bad", "H10@0", "D5:k"}));

    Recorder recorder;
    ZmodemDecoder decoder(recorder);
    // Eight bytes stop inside the header, so the cancel arrives in mid-frame. feed returns how
    // much it consumed, which leaves the five bytes of "after" to the caller.
    const QByteArray cancelled = good.first(8) + QByteArray(5, zmodem::kDle) + "after";
    EXPECT_EQ(decoder.feed(cancelled), cancelled.size() - 5);
    EXPECT_EQ(recorder.events.last(), QStringLiteral("cancel"));
}

// Output that is no transfer reaches the terminal byte for byte, cut anywhere into two chunks.
TEST(ZmodemCodecTest, OutputThatIsNoTransferPassesUnchanged)
{
    const QList<QByteArray> outputs{
        "plain text\r\n\xe4\xb8\xad\xe6\x96\x87",
        "x**B0y**B01",
        "**\x18" "B0000000000ffff\r\n",     // a ZRQINIT with a wrong CRC
        "**\x18" "B0100000023be5q\n",       // cut short by a letter
        "**\x18" "B0400000000ab12\n",       // not a start frame
        "\x18\x18\x18\x18 cans and **\x18",  // a possible start, told apart by the next chunk
        "\x18" "B01",
    };
    for (const QByteArray &output : outputs) {
        // The newline settles an output that ends in a possible start, which cannot be judged
        // until another byte comes.
        const QByteArray stream = output + "\n";
        for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
            QByteArray terminal;
            QByteArray shell;
            ZmodemEngine engine([&](QByteArrayView bytes) { terminal += bytes; }, [&](QByteArrayView bytes) { shell += bytes; },
                                {}, {});
            engine.fromShell(QByteArrayView(stream).first(cut));
            engine.fromShell(QByteArrayView(stream).sliced(cut));
            EXPECT_EQ(terminal, stream) << output.toHex().toStdString() << " cut " << cut;
            EXPECT_TRUE(shell.isEmpty());
            EXPECT_FALSE(engine.isTransferring());
        }
    }
}

TEST(ZmodemCodecTest, AStartHeaderTurnsTheOutputOverAndTypingIsDropped)
{
    QByteArray terminal;
    QByteArray shell;
    ZmodemEngine engine([&](QByteArrayView bytes) { terminal += bytes; }, [&](QByteArrayView bytes) { shell += bytes; }, {}, {});
    engine.fromUser("ls\r");
    // The 14 hex digits after the B are split 5 and 9 over the two calls: type 00, four zero bytes
    // and a CRC of 0000, which is correct for zeros.
    engine.fromShell("before rz\r**\x18" "B00000");
    engine.fromShell("000000000\r\x8a\x11");
    EXPECT_TRUE(engine.isTransferring());
    EXPECT_EQ(terminal, "before rz\r");
    EXPECT_TRUE(shell.startsWith("ls\r**\x18" "B01"));
    shell.clear();
    engine.fromUser("typed");
    EXPECT_TRUE(shell.isEmpty());
    // Unlike the typed text before it, Ctrl+C is acted on: it ends the transfer and sends at least
    // eight cancel bytes, where five are enough for the decoder.
    engine.fromUser("\x03");
    EXPECT_FALSE(engine.isTransferring());
    EXPECT_TRUE(shell.startsWith(QByteArray(8, zmodem::kDle)));
}

} // namespace
