#pragma once

#include "core/session/shell_token.h"

#include <QList>
#include <QStringView>

#include <optional>

// Splits a POSIX shell command line into words and operators: quotes and backslashes are removed
// as the shell removes them, a "#" at the start of a word ends the line. Nothing is expanded; a
// word that would be is marked.
class ShellWords
{
public:
    // Empty when a quote is left open, as the shell would then wait for more lines.
    static std::optional<QList<ShellToken>> split(QStringView line);

private:
    explicit ShellWords(QStringView line) : m_line(line) {}

    std::optional<QList<ShellToken>> tokens();
    void flush();
    void addOperator(QChar c);
    bool addWordChar(QChar c);
    bool addEscaped();
    bool addSingleQuoted();
    bool addDoubleQuoted();

    QStringView m_line;
    qsizetype m_at = 0;
    QList<ShellToken> m_tokens;
    ShellToken m_word;
    bool m_inWord = false;
};
