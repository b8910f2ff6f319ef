/*
 * Loads a tab-separated table into a hash and uses it to rewrite Markdown text line by line.
 * replace() carries the state of an open code fence from line to line and hands only the lines
 * outside fences to replaceInLine(). That method walks a line once from left to right: at each
 * position the helpers in the unnamed namespace work out how far a protected stretch reaches, and
 * it is copied unchanged. Code spans and links are therefore recognised only within one line.
 */
#include "view/desktop/notes/widget/emoji_shortcodes.h"

#include "core/common/markdown_fence.h"

#include <QFile>
#include <QStringList>

namespace {

// ASCII only, without upper case: ":Smile:" stops at the "S" and stays as typed.
bool isNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'+' || c == u'-';
}

// Gives 0 when `at` is the end of the text or holds another character.
qsizetype runLength(const QString &text, qsizetype at, QChar c)
{
    qsizetype n = 0;
    while (at + n < text.size() && text.at(at + n) == c)
        ++n;
    return n;
}

// Where the code span that opens at `at` with `ticks` backticks ends, or -1 when it is not closed.
qsizetype codeSpanEnd(const QString &line, qsizetype at, qsizetype ticks)
{
    qsizetype i = at + ticks;
    while (i < line.size()) {
        const qsizetype next = line.indexOf(u'`', i);
        if (next < 0)
            return -1;
        // Only a run of exactly `ticks` closes the span, so shorter and longer runs are skipped
        // whole. In "``a`b``" the single backtick at 3 is passed over and the pair at 5 gives 7.
        const qsizetype run = runLength(line, next, u'`');
        if (run == ticks)
            return next + run;
        i = next + run;
    }
    return -1;
}

// Where a link target "(...)" that opens at `at` ends, nested parentheses included.
qsizetype linkTargetEnd(const QString &line, qsizetype at)
{
    // The bracket at `at` itself raises the depth to 1, so "(a(b)c)" ends at 7, not at the first
    // ")". A backslash hides the next character from the count, and an unclosed target takes the
    // rest of the line.
    int depth = 0;
    for (qsizetype i = at; i < line.size(); ++i) {
        if (line.at(i) == u'\\') {
            ++i;
        } else if (line.at(i) == u'(') {
            ++depth;
        } else if (line.at(i) == u')' && --depth == 0) {
            return i + 1;
        }
    }
    return line.size();
}

bool startsBareAddress(const QString &line, qsizetype at)
{
    static const QStringList starts = {QStringLiteral("http://"), QStringLiteral("https://"), QStringLiteral("www."),
                                       QStringLiteral("mailto:"), QStringLiteral("ftp://")};
    // A cheap test on the first letter, as this runs for most characters of a line. A new entry in
    // `starts` needs its first letter here in both cases.
    if (at >= line.size() || !QStringLiteral("hwmfHWMF").contains(line.at(at)))
        return false;
    if (at > 0 && line.at(at - 1).isLetterOrNumber())
        return false;
    for (const QString &start : starts) {
        if (QStringView(line).mid(at).startsWith(start, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

qsizetype wordEnd(const QString &line, qsizetype at)
{
    while (at < line.size() && !line.at(at).isSpace() && line.at(at) != u'<')
        ++at;
    return at;
}

} // namespace

const EmojiShortcodes &EmojiShortcodes::shared()
{
    static const EmojiShortcodes table = [] {
        // When the file cannot be opened the table stays empty, and replace() then gives back its
        // text unchanged.
        QFile file(QString::fromLatin1(kTablePath));
        if (!file.open(QIODevice::ReadOnly))
            qWarning("The emoji table %s could not be read.", kTablePath);
        return fromTable(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

EmojiShortcodes EmojiShortcodes::fromTable(const QString &table)
{
    EmojiShortcodes shortcodes;
    for (QStringView line : QStringView(table).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        // Skips lines without a tab or with nothing before it. For a repeated name the later line
        // wins.
        if (tab > 0)
            shortcodes.m_emoji.insert(line.left(tab).toString(), line.mid(tab + 1).toString());
    }
    return shortcodes;
}

QString EmojiShortcodes::replace(const QString &markdown) const
{
    if (!markdown.contains(u':'))
        return markdown;
    QString out;
    out.reserve(markdown.size());
    QChar fenceMark;
    qsizetype openFence = 0;
    qsizetype start = 0;
    // `start` may equal the size: after a final "\n" there is one more, empty line, which ends the
    // loop through `last`.
    while (start <= markdown.size()) {
        qsizetype end = markdown.indexOf(u'\n', start);
        const bool last = end < 0;
        if (last)
            end = markdown.size();
        const QString line = markdown.mid(start, end - start);
        QChar mark;
        const qsizetype fence = MarkdownFence::length(line, mark);
        if (openFence > 0) {
            out += line;
            // A fence closes on the same mark, at least as long, with nothing else on the line:
            // "````" closes "```", but "```cpp" does not.
            if (fence >= openFence && mark == fenceMark && line.trimmed().size() == runLength(line.trimmed(), 0, mark))
                openFence = 0;
        } else if (fence > 0) {
            out += line;
            openFence = fence;
            fenceMark = mark;
        } else {
            out += replaceInLine(line);
        }
        if (last)
            break;
        out += u'\n';
        start = end + 1;
    }
    return out;
}

QString EmojiShortcodes::replaceInLine(const QString &line) const
{
    QString out;
    qsizetype i = 0;
    // Copies the source up to `end` and moves on to it. Every branch below must advance `i`, or
    // the loop would not finish.
    auto copyTo = [&](qsizetype end) {
        out += QStringView(line).mid(i, end - i);
        i = end;
    };
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (c == u'\\' && i + 1 < line.size()) {
            // The escaped character goes along with its backslash, so the first colon of
            // "\:smile:" cannot open a shortcode.
            copyTo(i + 2);
        } else if (c == u'`') {
            const qsizetype ticks = runLength(line, i, u'`');
            const qsizetype end = codeSpanEnd(line, i, ticks);
            // Backticks that are never closed are plain text, and the scan goes on right after
            // them.
            copyTo(end < 0 ? i + ticks : end);
        } else if (c == u']' && i + 1 < line.size() && line.at(i + 1) == u'(') {
            copyTo(linkTargetEnd(line, i + 1));
        } else if (c == u']' && i + 1 < line.size() && line.at(i + 1) == u':') {
            // A link reference definition: its target runs to the end of the line.
            copyTo(line.size());
        } else if (c == u'<') {
            const qsizetype close = line.indexOf(u'>', i);
            const bool autolink = close > 0 && startsBareAddress(line, i + 1);
            copyTo(autolink ? close + 1 : i + 1);
        } else if (startsBareAddress(line, i)) {
            copyTo(wordEnd(line, i));
        } else if (c == u':') {
            qsizetype end = i + 1;
            while (end < line.size() && isNameChar(line.at(end)))
                ++end;
            const QString emoji = end > i + 1 && end < line.size() && line.at(end) == u':'
                                      ? m_emoji.value(line.mid(i + 1, end - i - 1))
                                      : QString();
            if (emoji.isEmpty()) {
                // The colon at `end` is left for the next round, as it may open a shortcode
                // itself: in ":no:smile:" with "no" unknown, ":no" is copied and ":smile:" is then
                // looked up.
                copyTo(end);
            } else {
                out += emoji;
                i = end + 1;
            }
        } else {
            copyTo(i + 1);
        }
    }
    return out;
}
