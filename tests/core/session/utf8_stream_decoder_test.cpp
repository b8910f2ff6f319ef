#include "core/session/utf8_stream_decoder.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <random>

namespace {

// Pieces the streams are made of: text of every length, and what a decoder must repair.
const QByteArray kPieces[] = {
    "plain ascii ",       "\x1b[31m",         "\xC3\xA9",          "\xE4\xB8\xAD",     "\xED\x9F\xBF",
    "\xEF\xBF\xBD",       "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF",  "\xEF\xBB\xBF",     // a byte order mark
    "\xC0\xAF",           "\xE0\x80\xAF",     "\xED\xA0\x80",      "\xF4\x90\x80\x80", "\xF5\x80",
    "\x80",               "\xBF\xBF",         "\xE4\xB8",          "\xF0\x9F\x98",     "\xC3",
    "\xFF",
};

struct Decoded
{
    QString text;
    int malformedCalls = 0;
};

Decoded decodeInChunks(const QByteArray &stream, const std::vector<qsizetype> &cuts)
{
    Decoded decoded;
    Utf8StreamDecoder decoder([&] { ++decoded.malformedCalls; });
    qsizetype at = 0;
    for (const qsizetype cut : cuts) {
        decoded.text += decoder.decode(QByteArrayView(stream).sliced(at, cut - at));
        at = cut;
    }
    return decoded;
}

// Qt's own decoder given the whole stream at once.
QString qtWhole(const QByteArray &stream)
{
    return QStringDecoder(QStringConverter::Utf8).decode(stream);
}

// Qt's decoder, resumed inside a character the last chunk cut off, drops the byte that breaks it ("\xE4\xB8"
// then "c" loses the "c"); the stream decoder gives the text of the whole stream wherever the chunks are cut.
TEST(Utf8StreamDecoderTest, DecodesAsQtDoesTheWholeStreamWhereverTheChunksAreCut)
{
    constexpr int kStreams = 3000;
    for (int seed = 0; seed < kStreams; ++seed) {
        std::mt19937 random(static_cast<uint32_t>(seed));
        QByteArray stream;
        const int pieces = 1 + int(random() % 40);
        for (int i = 0; i < pieces; ++i)
            stream += kPieces[random() % std::size(kPieces)];
        std::vector<qsizetype> cuts;
        for (qsizetype at = 0; at < stream.size();) {
            at = std::min(stream.size(), at + 1 + qsizetype(random() % 9));
            cuts.push_back(at);
        }
        ASSERT_EQ(decodeInChunks(stream, cuts).text, qtWhole(stream))
            << "seed " << seed << ": " << stream.toHex(' ').toStdString();
    }
}

TEST(Utf8StreamDecoderTest, KeepsTheByteThatBreaksACutOffCharacterAndTellsTheFirstMalformedSequenceOnce)
{
    const std::vector<qsizetype> whole{11};
    EXPECT_EQ(decodeInChunks("ab\xE4\xB8\xAD\xC3\xA9xyz!", whole).malformedCalls, 0);
    const QByteArray broken = "a\xFF" "b\xE4\xB8" "c\x80";
    const Decoded decoded = decodeInChunks(broken, {2, 5, 7});
    EXPECT_EQ(decoded.text, qtWhole(broken));
    EXPECT_TRUE(decoded.text.startsWith(u"a\uFFFDb\uFFFD"_qs) && decoded.text.endsWith(u"c\uFFFD"_qs));
    EXPECT_EQ(decoded.malformedCalls, 1);
}

} // namespace
