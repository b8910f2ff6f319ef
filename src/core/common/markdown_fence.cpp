/*
 * Measures the run of fence characters that starts a line.
 */
#include "core/common/markdown_fence.h"

qsizetype MarkdownFence::length(QStringView line, QChar &mark)
{
    qsizetype i = 0;
    while (i < line.size() && i < 3 && line.at(i) == u' ')
        ++i;
    if (i >= line.size() || (line.at(i) != u'`' && line.at(i) != u'~'))
        return 0;
    const QChar c = line.at(i);
    qsizetype n = 0;
    while (i + n < line.size() && line.at(i + n) == c)
        ++n;
    if (n < 3)
        return 0;
    // Written only for a real fence; otherwise the caller's value stays.
    mark = c;
    return n;
}
