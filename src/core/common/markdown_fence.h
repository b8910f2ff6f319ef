#pragma once

#include <QChar>
#include <QStringView>

// Fenced code blocks of Markdown: a line of at least three backticks or tildes, indented by at
// most three blanks, opens one; a line of the same character, at least as long, closes it.
class MarkdownFence
{
public:
    // The length of the fence on this line, with its character in `mark`; 0 for none.
    static qsizetype length(QStringView line, QChar &mark);
};
