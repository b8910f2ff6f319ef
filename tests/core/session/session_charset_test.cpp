/*
 * Compares SessionCharset with hand-written pairs of bytes and text, in both directions. Each test
 * builds a charset from an encoding name, takes decoders from newDecoder() for the server's bytes
 * and calls encode() for typed text. A decoder keeps an unfinished character between calls, so the
 * tests that split one hold on to the same decoder. ErrorRecords listens on the process-wide
 * ErrorHook to count what the decoders report.
 */
#include "core/common/error_hook.h"
#include "core/common/term_encodings.h"
#include "core/session/session_charset.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

struct KnownText
{
    const char *encoding;
    // Built from a C string, so it ends at the first zero byte; the zero itself reaches the tests
    // through controlBytes().
    QByteArray bytes;
    QString text;
};

// One row per entry of the table, in its order: bytes of the code page and the text they stand for.
const std::vector<KnownText> kKnownTexts = {
    {"utf-8", "\xe4\xb8\xad\xe6\x96\x87", u"中文"_qs},
    {"gbk (compatible with GB-2312)", "\xd6\xd0\xce\xc4", u"中文"_qs},
    {"KOI8", "\xc1\xc2", u"аб"_qs},
    {"KOI8-R", "\xc1\xc2", u"аб"_qs},
    {"KOI8-U", "\xa4\xa6", u"єі"_qs},
    {"Big5", "\xa4\xa4\xa4\xe5", u"中文"_qs},
    {"cp-850", "\x82\x9c", u"é£"_qs},
    {"Latin 1 / ISO 8859-1", "\xe9\xff", u"éÿ"_qs},
    {"Latin 2 / ISO 8859-2", "\xb1\xe8", u"ąč"_qs},
    {"Latin 3 / ISO 8859-3", "\xa1\xfd", u"Ħŭ"_qs},
    {"Latin 4 / ISO 8859-4", "\xa2\xf1", u"ĸņ"_qs},
    {"Latin 5 / ISO 8859-5", "\xd0\xef", u"ая"_qs},
    {"Latin 6 / ISO 8859-6", "\xc7\xe4", u"ال"_qs},
    {"Latin 7 / ISO 8859-7", "\xe1\xe2", u"αβ"_qs},
    {"Latin 8 / ISO 8859-8", "\xe0\xfa", u"את"_qs},
    {"Latin 9 / ISO 8859-9", "\xf0\xfe", u"ğş"_qs},
    {"Latin 10 / ISO 8859-10", "\xbf\xf1", u"ŋņ"_qs},
    {"Latin 11 / ISO 8859-11", "\xa1\xc1", u"กม"_qs},
    {"Latin 13 / ISO 8859-13", "\xe0\xfe", u"ąž"_qs},
    {"Latin 14 / ISO 8859-14", "\xa1\xf0", u"Ḃŵ"_qs},
    {"Latin 15 / ISO 8859-15", "\xa4\xbd", u"€œ"_qs},
    {"Latin 16 / ISO 8859-16", "\xa1\xaa", u"ĄȘ"_qs},
    {"Windows-1250 / cp-1250", "\x8a\xb9", u"Šą"_qs},
    {"Windows-1251 / cp-1251", "\xe0\xff", u"ая"_qs},
    {"Windows-1252 / cp-1252", "\x80\x93", u"€“"_qs},
    {"Windows-1253 / cp-1253", "\xe1\xf9", u"αω"_qs},
    {"Windows-1254 / cp-1254", "\xf0\xfe", u"ğş"_qs},
    {"Windows-1256 / cp-1256", "\xc7\xe1", u"ال"_qs},
};

// Every control byte, so that line breaks, escape sequences and Enter survive every code page.
QByteArray controlBytes()
{
    QByteArray bytes;
    // Appends char by char, which keeps the leading zero: the result is 33 bytes, 0x00 to 0x1f and
    // then 0x7f.
    for (char byte = 0; byte < 0x20; ++byte)
        bytes += byte;
    return bytes + '\x7f';
}

// Holds the global hook for its lifetime. The handler captures this, so the destructor must clear
// it, and it leaves the hook empty instead of restoring an earlier handler.
class ErrorRecords
{
public:
    ErrorRecords()
    {
        ErrorHook::setHandler([this](const QString &error) { m_records << error; });
    }
    ~ErrorRecords() { ErrorHook::setHandler({}); }
    const QStringList &records() const { return m_records; }

private:
    QStringList m_records;
};

// Feeds one byte per call, the worst split a network read can make. The view points at a loop
// variable, so a decoder has to copy the bytes it holds back.
QString decodeInPieces(StreamDecoder &decoder, const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes)
        text += decoder.decode(QByteArrayView(&byte, 1));
    return text;
}

} // namespace

TEST(SessionCharset, EveryEncodingOfTheTableDecodesAndEncodesItsOwnBytes)
{
    // Fatal on a mismatch, because the loop indexes names() by the rows of kKnownTexts.
    ASSERT_EQ(TermEncodings::names().size(), qsizetype(kKnownTexts.size()));
    for (qsizetype index = 0; index < qsizetype(kKnownTexts.size()); ++index) {
        const KnownText &known = kKnownTexts[size_t(index)];
        SCOPED_TRACE(known.encoding);
        EXPECT_EQ(TermEncodings::names()[index], QString::fromUtf8(known.encoding));
        SessionCharset charset(QString::fromUtf8(known.encoding));
        // Only the first row, "utf-8", takes the UTF-8 road.
        EXPECT_EQ(charset.onUtf8Road(), index == 0);
        const QByteArray stream = "\033[1m" + known.bytes + "\r\n" + controlBytes();
        const QString expected = u"\033[1m"_qs + known.text + u"\r\n"_qs + QString::fromLatin1(controlBytes());
        EXPECT_EQ(charset.newDecoder()->decode(stream), expected);
        EXPECT_EQ(decodeInPieces(*charset.newDecoder(), stream), expected);
        // Encoding has to be the exact inverse: "\r\n" and the zero byte come back unchanged.
        const Result<QByteArray> typed = charset.encode(expected);
        ASSERT_TRUE(typed.ok()) << typed.error().toStdString();
        EXPECT_EQ(typed.value(), stream);
    }
}

TEST(SessionCharset, UndefinedBytesDecodeToQuestionMarks)
{
    // A bad byte costs one question mark and must not swallow its neighbour: in GBK, ff gives "?"
    // and d6 d0 still pair up as 中.
    const std::vector<KnownText> cases = {
        {"Latin 3 / ISO 8859-3", "a\xa5z", u"a?z"_qs},
        {"Latin 11 / ISO 8859-11", "\xdb\xdc\xa1", u"??ก"_qs},
        {"Windows-1252 / cp-1252", "\x81\x80", u"?€"_qs},
        {"Windows-1253 / cp-1253", "\xaa\xe1", u"?α"_qs},
        {"gbk (compatible with GB-2312)", "\xff\xd6\xd0", u"?中"_qs},
    };
    for (const KnownText &known : cases) {
        SCOPED_TRACE(known.encoding);
        EXPECT_EQ(SessionCharset(QString::fromUtf8(known.encoding)).newDecoder()->decode(known.bytes), known.text);
    }
}

TEST(SessionCharset, MultiByteCharactersSplitBetweenChunksComeOutWhole)
{
    SessionCharset gbk(u"gbk (compatible with GB-2312)"_qs);
    const std::unique_ptr<StreamDecoder> output = gbk.newDecoder();
    const std::unique_ptr<StreamDecoder> errors = gbk.newDecoder();
    // d6 is held back here, d0 completes 中 in the next chunk and leaves ce waiting, and c4 then
    // completes 文.
    EXPECT_EQ(output->decode("ab\xd6"), u"ab"_qs);
    // The other stream's half character is its own.
    EXPECT_EQ(errors->decode("\xce"), QString());
    EXPECT_EQ(output->decode("\xd0\xce"), u"中"_qs);
    EXPECT_EQ(output->decode("\xc4"), u"文"_qs);
    EXPECT_EQ(errors->decode("\xc4"), u"文"_qs);
}

TEST(SessionCharset, TextTheCodePageCannotRepresentIsNotSent)
{
    const std::vector<KnownText> cases = {
        {"Latin 1 / ISO 8859-1", {}, u"ls €"_qs},
        {"KOI8-R", {}, u"中"_qs},
        {"Windows-1252 / cp-1252", {}, u"a😀"_qs},
    };
    for (const KnownText &known : cases) {
        SCOPED_TRACE(known.encoding);
        SessionCharset charset(QString::fromUtf8(known.encoding));
        // One character outside the code page refuses the whole text, even though the "ls " before
        // the euro sign could be encoded.
        EXPECT_FALSE(charset.encode(known.text).ok());
        // A refusal leaves no state behind.
        EXPECT_EQ(charset.encode(u"ok\r"_qs).value(), QByteArray("ok\r"));
    }
}

TEST(SessionCharset, NamesOutsideTheTableAreStrictUtf8)
{
    // The lookup is exact: "UTF-8" differs from the table's "utf-8" in case, and "gbk" lacks the
    // rest of its label.
    for (const QString &name : {QString(), u"UTF-8"_qs, u"gbk"_qs}) {
        SCOPED_TRACE(name.toStdString());
        ErrorRecords errors;
        SessionCharset charset(name);
        EXPECT_FALSE(charset.onUtf8Road());
        const std::unique_ptr<StreamDecoder> output = charset.newDecoder();
        const std::unique_ptr<StreamDecoder> errorOutput = charset.newDecoder();
        EXPECT_EQ(decodeInPieces(*output, "\xe4\xb8\xad!"), u"中!"_qs);
        // The literal is split because b is a hex digit and would otherwise be read as part of the
        // \xff escape.
        EXPECT_EQ(output->decode("a\xff" "b"), u"a\ufffdb"_qs);
        EXPECT_EQ(output->decode("\xfe"), u"\ufffd"_qs);
        EXPECT_EQ(errorOutput->decode("\xff"), u"\ufffd"_qs);
        // Three bad bytes over two decoders give one report, so the limit belongs to the charset
        // and not to each stream. A fresh ErrorRecords per name keeps the counts apart.
        EXPECT_EQ(errors.records().size(), 1);
        EXPECT_EQ(charset.encode(u"中\r"_qs).value(), QByteArray("\xe4\xb8\xad\r"));
    }
}

TEST(SessionCharset, TheUtf8RoadDecodesLenientlyWithoutReports)
{
    ErrorRecords errors;
    SessionCharset charset(u"utf-8"_qs);
    // The strict decoder gives the same replacement character for this byte; only the silent hook
    // tells the two apart.
    EXPECT_EQ(charset.newDecoder()->decode("\xff"), u"\ufffd"_qs);
    EXPECT_TRUE(errors.records().isEmpty());
}
