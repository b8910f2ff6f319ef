/*
 * Finds an encoding in which bytes survive the trip to text and back, and writes edited text in
 * that same encoding. decode() takes its candidates in order and has encode() prove each one, so a
 * change to either must keep them inverse. Encodings other than UTF-8 go through a
 * CodePageConverter, with QString's UTF-16 units handed over as raw bytes.
 */
#include "core/logic/edit/editable_text.h"

#include "core/session/code_page_run.h"

#include <QList>

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");
const QByteArray kFallbackCodePage("GB18030");
const QString kNoCodePage = QStringLiteral("this system has no converter for %1");
const QString kNotWritable = QStringLiteral("the text holds a character that %1 cannot write");
constexpr char16_t kNulMark = u'\u2400';

std::optional<QString> fromCodePage(const QByteArray &bytes, const QByteArray &codePage)
{
    auto converter = CodePageConverter::open(codePage, CodePageConverter::Direction::ToUnicode);
    if (!converter)
        return std::nullopt;
    const CodePageRun run = CodePageRun::convert(*converter, bytes, bytes.size() * 2);
    // Both conditions count: a run that ends early or leaves input unread is no decoding.
    if (run.stop != CodePageConverter::Stop::Done || run.read != bytes.size())
        return std::nullopt;
    // The output is counted in bytes and QString in 16-bit units: 6 bytes make 3 units.
    return QString(reinterpret_cast<const QChar *>(run.output.constData()), run.output.size() / 2);
}

Result<QByteArray> toCodePage(const QString &text, const QByteArray &codePage)
{
    auto converter = CodePageConverter::open(codePage, CodePageConverter::Direction::FromUnicode);
    if (!converter)
        return Result<QByteArray>::failure(kNoCodePage.arg(QString::fromLatin1(codePage)));
    const QByteArrayView input(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const CodePageRun run = CodePageRun::convert(*converter, input, text.size() * 2);
    if (run.stop != CodePageConverter::Stop::Done || run.read != input.size())
        return Result<QByteArray>::failure(kNotWritable.arg(QString::fromLatin1(codePage)));
    return run.output;
}

std::optional<QString> decodeAs(const QByteArray &bytes, const QByteArray &codePage)
{
    // fromUtf8() does not fail on broken bytes but puts U+FFFD in their place; the comparison in
    // decode() is what turns them down.
    if (codePage.isEmpty())
        return QString::fromUtf8(bytes);
    return fromCodePage(bytes, codePage);
}

} // namespace

std::optional<EditableText::Decoded> EditableText::decode(const QByteArray &bytes, const QByteArray &sessionCodePage)
{
    // NUL is valid UTF-8 and would pass the round trip, so it is refused up front.
    if (bytes.contains('\0'))
        return std::nullopt;
    const bool mark = bytes.startsWith(kByteOrderMark);
    const QByteArray body = mark ? bytes.mid(kByteOrderMark.size()) : bytes;
    // UTF-8 goes first, and after a byte order mark it is the only candidate.
    QList<QByteArray> candidates{QByteArray()};
    if (!mark) {
        if (!sessionCodePage.isEmpty())
            candidates.append(sessionCodePage);
        candidates.append(kFallbackCodePage);
    }
    for (const QByteArray &codePage : candidates) {
        const std::optional<QString> text = decodeAs(body, codePage);
        if (!text)
            continue;
        // A lone E9 read as UTF-8 becomes U+FFFD and comes back as EF BF BD, so the next candidate
        // is tried. The mark is put back for the comparison with the full input.
        const Result<QByteArray> back = encode(*text, codePage, mark);
        if (back && back.value() == bytes)
            return Decoded{*text, codePage, mark};
    }
    return std::nullopt;
}

Result<QByteArray> EditableText::encode(const QString &text, const QByteArray &codePage, bool byteOrderMark)
{
    const QByteArray prefix = byteOrderMark ? kByteOrderMark : QByteArray();
    if (codePage.isEmpty())
        return prefix + text.toUtf8();
    Result<QByteArray> encoded = toCodePage(text, codePage);
    if (!encoded)
        return encoded;
    return prefix + encoded.value();
}

EditableText::LineEnding EditableText::lineEndingOf(const QString &text)
{
    qsizetype crlf = 0;
    qsizetype lf = 0;
    qsizetype cr = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) == QLatin1Char('\r')) {
            const bool pair = at + 1 < text.size() && text.at(at + 1) == QLatin1Char('\n');
            pair ? ++crlf : ++cr;
            // Steps over the LF of a pair, which would otherwise be counted again on its own.
            at += pair ? 1 : 0;
        } else if (text.at(at) == QLatin1Char('\n')) {
            ++lf;
        }
    }
    // LF wins its ties and is the answer for text without line endings; between CRLF and CR a tie
    // goes to CRLF. Two CRLF, two CR and one LF give CrLf.
    if (crlf > lf && crlf >= cr)
        return LineEnding::CrLf;
    if (cr > lf && cr > crlf)
        return LineEnding::Cr;
    return LineEnding::Lf;
}

QString EditableText::shownAnyway(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QChar(u'\0'), QChar(kNulMark));
    return text;
}
