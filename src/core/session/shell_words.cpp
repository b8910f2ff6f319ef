/*
 * Reads the line once from left to right, with m_at as the cursor and m_word as the word being
 * gathered. Each helper moves m_at past what it took; a space, an operator or the end of the line
 * flushes the word. A helper that returns false makes the whole split fail.
 */
#include "core/session/shell_words.h"

namespace {

const QString kListSeparators = QStringLiteral(";&|");
const QString kOtherOperators = QStringLiteral("<>()");
const QString kGlobChars = QStringLiteral("*?[");
const QString kEscapableInDoubleQuotes = QStringLiteral("$`\"\\");

} // namespace

std::optional<QList<ShellToken>> ShellWords::split(QStringView line)
{
    return ShellWords(line).tokens();
}

std::optional<QList<ShellToken>> ShellWords::tokens()
{
    while (m_at < m_line.size()) {
        const QChar c = m_line[m_at];
        if (c.isSpace()) {
            flush();
            ++m_at;
        } else if (kListSeparators.contains(c) || kOtherOperators.contains(c)) {
            addOperator(c);
        } else if (c == QLatin1Char('#') && !m_inWord) {
            // Within a word "#" is an ordinary character: "a#b" is one word, while "a #b" yields
            // only "a".
            break;
        } else if (!addWordChar(c)) {
            return std::nullopt;
        }
    }
    flush();
    return m_tokens;
}

void ShellWords::flush()
{
    // The flag decides, not the text, so a quoted empty string still yields a word.
    if (m_inWord)
        m_tokens.append(m_word);
    m_word = {};
    m_inWord = false;
}

void ShellWords::addOperator(QChar c)
{
    flush();
    ShellToken op{.isOperator = true, .separates = kListSeparators.contains(c), .text = QString(c)};
    // Only "&" and "|" pair up: "&&&" becomes "&&" and "&", while ">>" becomes two ">" tokens.
    const bool doubled = m_at + 1 < m_line.size() && m_line[m_at + 1] == c && (c == QLatin1Char('&') || c == QLatin1Char('|'));
    if (doubled)
        op.text += c;
    m_at += doubled ? 2 : 1;
    m_tokens.append(op);
}

bool ShellWords::addWordChar(QChar c)
{
    // Tested before m_inWord is set, so "a~" and a quoted or escaped "~" are not marked.
    if (!m_inWord && c == QLatin1Char('~'))
        m_word.tilde = true;
    m_inWord = true;
    if (c == QLatin1Char('\\'))
        return addEscaped();
    if (c == QLatin1Char('\''))
        return addSingleQuoted();
    if (c == QLatin1Char('"'))
        return addDoubleQuoted();
    if (c == QLatin1Char('$') || c == QLatin1Char('`') || kGlobChars.contains(c))
        m_word.expands = true;
    m_word.text += c;
    ++m_at;
    return true;
}

bool ShellWords::addEscaped()
{
    // A backslash at the very end has nothing to escape, so the split fails as it does for an open
    // quote.
    if (m_at + 1 >= m_line.size())
        return false;
    m_word.text += m_line[m_at + 1];
    m_at += 2;
    return true;
}

bool ShellWords::addSingleQuoted()
{
    const qsizetype close = m_line.indexOf(QLatin1Char('\''), m_at + 1);
    if (close < 0)
        return false;
    m_word.text += m_line.sliced(m_at + 1, close - m_at - 1);
    m_at = close + 1;
    return true;
}

// Inside double quotes a backslash escapes only $, `, " and itself; $ and ` still expand.
bool ShellWords::addDoubleQuoted()
{
    for (qsizetype at = m_at + 1; at < m_line.size(); ++at) {
        const QChar c = m_line[at];
        if (c == QLatin1Char('"')) {
            m_at = at + 1;
            return true;
        }
        // The escaped character skips the expansion test below: "\$x" in double quotes gives $x
        // unmarked, while "\n" keeps its backslash.
        if (c == QLatin1Char('\\') && at + 1 < m_line.size() && kEscapableInDoubleQuotes.contains(m_line[at + 1])) {
            m_word.text += m_line[++at];
            continue;
        }
        if (c == QLatin1Char('$') || c == QLatin1Char('`'))
            m_word.expands = true;
        m_word.text += c;
    }
    return false;
}
