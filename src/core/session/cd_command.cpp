#include "core/session/cd_command.h"

#include <optional>

namespace {

const QString kCd = QStringLiteral("cd");
const QString kHomeSign = QStringLiteral("~");
const QString kListSeparators = QStringLiteral(";&|");
const QString kOtherOperators = QStringLiteral("<>()");
const QString kGlobChars = QStringLiteral("*?[");
const QString kPromptEnds = QStringLiteral("$#>%");

struct Token
{
    bool isOperator = false;
    // An operator that starts a new command (";", "&&", "||", "|", "&").
    bool separates = false;
    QString text;
    // The shell would substitute or glob something in the word.
    bool expands = false;
    // The word begins with an unquoted "~".
    bool tilde = false;
};

// Splits a command line into words and operators; empty when a quote is left open, as the shell
// would then wait for more lines.
class Lexer
{
public:
    explicit Lexer(QStringView line) : m_line(line) {}

    std::optional<QList<Token>> tokens()
    {
        while (m_at < m_line.size()) {
            const QChar c = m_line[m_at];
            if (c.isSpace()) {
                flush();
                ++m_at;
            } else if (kListSeparators.contains(c) || kOtherOperators.contains(c)) {
                addOperator(c);
            } else if (c == QLatin1Char('#') && !m_inWord) {
                break;
            } else if (!addWordChar(c)) {
                return std::nullopt;
            }
        }
        flush();
        return m_tokens;
    }

private:
    void flush()
    {
        if (m_inWord)
            m_tokens.append(m_word);
        m_word = {};
        m_inWord = false;
    }

    void addOperator(QChar c)
    {
        flush();
        Token op{.isOperator = true, .separates = kListSeparators.contains(c), .text = QString(c)};
        const bool doubled = m_at + 1 < m_line.size() && m_line[m_at + 1] == c && (c == '&' || c == '|');
        if (doubled)
            op.text += c;
        m_at += doubled ? 2 : 1;
        m_tokens.append(op);
    }

    bool addWordChar(QChar c)
    {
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

    bool addEscaped()
    {
        if (m_at + 1 >= m_line.size())
            return false;
        m_word.text += m_line[m_at + 1];
        m_at += 2;
        return true;
    }

    bool addSingleQuoted()
    {
        const qsizetype close = m_line.indexOf(QLatin1Char('\''), m_at + 1);
        if (close < 0)
            return false;
        m_word.text += m_line.sliced(m_at + 1, close - m_at - 1);
        m_at = close + 1;
        return true;
    }

    // Inside double quotes a backslash escapes only $, `, " and itself; $ and ` still expand.
    bool addDoubleQuoted()
    {
        static const QString escapable = QStringLiteral("$`\"\\");
        for (qsizetype at = m_at + 1; at < m_line.size(); ++at) {
            const QChar c = m_line[at];
            if (c == QLatin1Char('"')) {
                m_at = at + 1;
                return true;
            }
            if (c == QLatin1Char('\\') && at + 1 < m_line.size() && escapable.contains(m_line[at + 1])) {
                m_word.text += m_line[++at];
                continue;
            }
            if (c == QLatin1Char('$') || c == QLatin1Char('`'))
                m_word.expands = true;
            m_word.text += c;
        }
        return false;
    }

    QStringView m_line;
    qsizetype m_at = 0;
    QList<Token> m_tokens;
    Token m_word;
    bool m_inWord = false;
};

std::optional<CdTarget> targetOf(const Token &argument)
{
    const QString &text = argument.text;
    if (argument.expands || text.startsWith(QLatin1Char('-')))
        return std::nullopt;
    if (!argument.tilde)
        return CdTarget{CdTarget::From::Current, text};
    if (text == kHomeSign || text.startsWith(kHomeSign + QLatin1Char('/')))
        return CdTarget{CdTarget::From::Home, text.mid(1)};
    return std::nullopt;
}

QList<CdTarget> targetsIn(QStringView line)
{
    const std::optional<QList<Token>> tokens = Lexer(line).tokens();
    if (!tokens)
        return {};
    QList<CdTarget> targets;
    bool commandWord = true;
    for (qsizetype at = 0; at < tokens->size(); ++at) {
        const Token &token = tokens->at(at);
        if (token.isOperator) {
            commandWord = token.separates;
            continue;
        }
        if (commandWord && token.text == kCd) {
            const bool hasArgument = at + 1 < tokens->size() && !tokens->at(at + 1).isOperator;
            if (!hasArgument)
                targets.append(CdTarget{CdTarget::From::Home, QString()});
            else if (const std::optional<CdTarget> target = targetOf(tokens->at(at + 1)))
                targets.append(*target);
        }
        commandWord = false;
    }
    return targets;
}

// Just after the first prompt sign followed by a blank ("$ ", "# ", "> ", "% "), or -1.
qsizetype promptEnd(const QString &row)
{
    for (qsizetype at = 0; at + 1 < row.size(); ++at)
        if (kPromptEnds.contains(row[at]) && row[at + 1] == QLatin1Char(' '))
            return at + 2;
    return -1;
}

} // namespace

// The row holds no mark of where the prompt ends: first the whole row is read as a command, then
// what follows the first prompt sign.
QList<CdTarget> CdCommand::targets(const QString &row)
{
    QList<CdTarget> found = targetsIn(row);
    if (!found.isEmpty())
        return found;
    const qsizetype cut = promptEnd(row);
    return cut < 0 ? QList<CdTarget>() : targetsIn(QStringView(row).sliced(cut));
}
