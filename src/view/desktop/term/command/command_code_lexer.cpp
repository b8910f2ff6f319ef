/*
 * Colours shell text for a Scintilla editor in one pass from the start: at each position the first
 * rule that fits yields a run length and a style number. Numbers from FirstWord on are positions
 * in kWords, whose entries carry their own colour and weight; the other styles take their colour
 * from the dark or light theme. Lengths count UTF-8 bytes, and the runs must cover the text
 * without gaps.
 */
#include "view/desktop/term/command/command_code_lexer.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QFontDatabase>

#include <array>

namespace {

enum class Weight { Bold, Italic };

struct WordStyle
{
    const char *text;
    QRgb color;
    Weight weight;
};

// An entry's position plus FirstWord is its style number. Inserting or moving entries also means
// adjusting the four position constants below.
constexpr std::array<WordStyle, 17> kWords{{
    {"grep", 0xFFCC7832, Weight::Bold},   {"ls", 0xFF6897BB, Weight::Italic},
    {"cd", 0xFF4E9A06, Weight::Bold},     {"pwd", 0xFF4E9A06, Weight::Bold},
    {"mkdir", 0xFF4E9A06, Weight::Bold},  {"rm", 0xFFCC7832, Weight::Bold},
    {"mv", 0xFFCC7832, Weight::Bold},     {"chmod", 0xFF4E9A06, Weight::Bold},
    {"chown", 0xFF4E9A06, Weight::Bold},  {"echo", 0xFF6897BB, Weight::Bold},
    {"cat", 0xFF6897BB, Weight::Bold},    {"nano", 0xFF6897BB, Weight::Bold},
    {"vi", 0xFF6897BB, Weight::Bold},     {"{[", 0xFFEEA84D, Weight::Bold},
    {"]}", 0xFFEEA84D, Weight::Bold},     {"$", 0xFFEEA84D, Weight::Bold},
    {"(ssb:)", 0xFFFF5722, Weight::Bold},
}};
constexpr int kPlaceholderOpen = 13;
constexpr int kPlaceholderClose = 14;
constexpr int kDollar = 15;
constexpr int kSsb = 16;

const std::array<QByteArrayView, 22> kKeywords{
    "if", "then", "else", "elif", "fi", "for", "while", "until", "do", "done", "case", "esac",
    "function", "in", "return", "export", "local", "select", "break", "continue", "exit", "time"};
const std::array<QByteArrayView, 14> kBuiltIns{
    "sudo", "kill", "ps", "tail", "head", "find", "awk", "sed", "sort", "xargs", "tar", "cp", "touch", "source"};

// Both themes are filled by position, so a new field needs its colour at the same place in each.
struct Theme
{
    QRgb text, comment, number, keyword, string, builtIn, variable;
};
constexpr Theme kDark{0xFFF8F8F2, 0xFF75715E, 0xFFAE81FF, 0xFFF92672, 0xFFE6DB74, 0xFFE6DB74, 0xFFE6DB74};
// Comment, number and keyword keep the colours of kDark; the other four are darker, to stand out
// on a light background.
constexpr Theme kLight{0xFF0E0E0E, 0xFF75715E, 0xFFAE81FF, 0xFFF92672, 0xFF776C28, 0xFF6C6527, 0xFF776C28};

// The hyphen counts, so "apt-get" and "-la" are each one word and "ls-x" does not match the entry
// "ls". Bytes of non-ASCII characters do not count.
bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

template <std::size_t N>
bool among(const std::array<QByteArrayView, N> &words, QByteArrayView word)
{
    for (QByteArrayView w : words)
        if (w == word)
            return true;
    return false;
}

// The end of a quoted run that starts at `from` (the quote), a backslash escaping in double quotes.
qsizetype quotedEnd(const QByteArray &text, qsizetype from)
{
    const char quote = text.at(from);
    qsizetype at = from + 1;
    // Skipping two bytes passes over an escaped quote: in "a\"b" the backslash at 2 leads to 4,
    // the closing quote is found at 5 and the result is 6.
    while (at < text.size() && text.at(at) != quote)
        at += (quote == '"' && text.at(at) == '\\') ? 2 : 1;
    // An unclosed quote runs to the end of the text. The limit is needed because `at` is then the
    // size, or one more after a final backslash.
    return qMin(at + 1, text.size());
}

bool startsWith(const QByteArray &text, qsizetype at, const char *mark)
{
    // sliced() requires `at` to lie within the text, which the loop in styleText() ensures.
    return QByteArrayView(text).sliced(at).startsWith(QByteArrayView(mark));
}

} // namespace

CommandCodeLexer::CommandCodeLexer(bool dark, int pixelSize, QObject *parent)
    : QsciLexerCustom(parent), m_dark(dark), m_pixelSize(pixelSize)
{
}

const char *CommandCodeLexer::language() const
{
    return "Bash";
}

QString CommandCodeLexer::description(int style) const
{
    // QScintilla takes a style with an empty description as not existing, so each number in use
    // needs some text here.
    return style >= Default && style < FirstWord + int(kWords.size()) ? QStringLiteral("style %1").arg(style) : QString();
}

int CommandCodeLexer::wordStyle(QByteArrayView word)
{
    // Exact and case-sensitive: "grep" gives FirstWord, "ls" FirstWord + 1, "Grep" -1.
    for (std::size_t i = 0; i < kWords.size(); ++i)
        if (word == QByteArrayView(kWords[i].text))
            return FirstWord + int(i);
    return -1;
}

QColor CommandCodeLexer::defaultColor(int style) const
{
    const Theme &theme = m_dark ? kDark : kLight;
    // Words of the table look the same in both themes.
    if (style >= FirstWord && style < FirstWord + int(kWords.size()))
        return QColor::fromRgba(kWords[std::size_t(style - FirstWord)].color);
    switch (style) {
    case Comment: return QColor::fromRgba(theme.comment);
    case Number: return QColor::fromRgba(theme.number);
    case Keyword: return QColor::fromRgba(theme.keyword);
    case String: return QColor::fromRgba(theme.string);
    case BuiltIn: return QColor::fromRgba(theme.builtIn);
    case Variable: return QColor::fromRgba(theme.variable);
    default: return QColor::fromRgba(theme.text);
    }
}

QFont CommandCodeLexer::defaultFont(int style) const
{
    // A pixel size of 14 becomes 10.5 points, hence the setter that takes fractions.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Scintilla reads point sizes only; 72 points make an inch of 96 logical pixels.
    font.setPointSizeF(m_pixelSize * 72.0 / 96.0);
    if (style >= FirstWord && style < FirstWord + int(kWords.size())) {
        const Weight weight = kWords[std::size_t(style - FirstWord)].weight;
        font.setBold(weight == Weight::Bold);
        font.setItalic(weight == Weight::Italic);
    }
    return font;
}

// Styles the whole text each time: commands are short, and a quote may change what follows it.
void CommandCodeLexer::styleText(int, int)
{
    QsciScintilla *editor = this->editor();
    if (!editor)
        return;
    // Scintilla counts bytes, and CommandCodeEditor switches it to UTF-8, so offsets in this array
    // match its own.
    const QByteArray text = editor->text().toUtf8();
    startStyling(0);
    qsizetype at = 0;
    // The branches below advance only through this function, by at least one byte each time. That
    // keeps `at` equal to the bytes already styled and lets the loop end.
    const auto style = [&](qsizetype length, int s) {
        setStyling(int(length), s);
        at += length;
    };
    while (at < text.size()) {
        const char c = text.at(at);
        // Only a '#' at the start or after a blank, newline or semicolon opens a comment; the one
        // in "a#b" is plain text.
        if (c == '#' && (at == 0 || QByteArrayView(" \t\n;").contains(text.at(at - 1)))) {
            const qsizetype eol = text.indexOf('\n', at);
            // Stops before the newline, which is then styled as Default.
            style((eol < 0 ? text.size() : eol) - at, Comment);
        } else if (c == '\'' || c == '"') {
            style(quotedEnd(text, at) - at, String);
        } else if (startsWith(text, at, kWords[kPlaceholderOpen].text)) {
            // The run lengths here and in the next two branches are the lengths of the table
            // texts, 2, 2 and 6, and must change with them.
            style(2, FirstWord + kPlaceholderOpen);
        } else if (startsWith(text, at, kWords[kPlaceholderClose].text)) {
            style(2, FirstWord + kPlaceholderClose);
        } else if (startsWith(text, at, kWords[kSsb].text)) {
            style(6, FirstWord + kSsb);
        } else if (c == '$') {
            // The sign and the name are separate runs: "$HOME" gives one byte in the table's style
            // and four as Variable. In "${x}" no word byte follows, so the sign stands alone.
            style(1, FirstWord + kDollar);
            qsizetype end = at;
            while (end < text.size() && isWordByte(text.at(end)))
                ++end;
            if (end > at)
                style(end - at, Variable);
        } else if (isWordByte(c)) {
            qsizetype end = at;
            while (end < text.size() && isWordByte(text.at(end)))
                ++end;
            const QByteArrayView word = QByteArrayView(text).sliced(at, end - at);
            // Holds for "755" but not for "v2" or "-1", which are looked up as words.
            bool digits = true;
            for (char d : word)
                digits = digits && d >= '0' && d <= '9';
            // The table is asked first, so its entries win over numbers, keywords and built-ins.
            const int table = wordStyle(word);
            style(word.size(), table >= 0 ? table
                               : digits  ? Number
                               : among(kKeywords, word) ? Keyword
                               : among(kBuiltIns, word) ? BuiltIn
                                                        : Default);
        } else {
            // One byte per round, so a character of three bytes takes three rounds, all with the
            // same style.
            style(1, Default);
        }
    }
}
