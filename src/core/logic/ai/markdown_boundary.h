#pragma once

#include <QString>

// Where a Markdown text that is still growing can be cut so that what comes later never changes
// how the part before the cut reads: after a blank line outside a fenced code block, before a
// line that starts a new block at the left margin and is no list item (a list would otherwise be
// split in two).
class MarkdownBoundary
{
public:
    // The last such cut at or after `from`, which must be a cut itself (0 is one); `from` when
    // there is none yet.
    static qsizetype last(QStringView text, qsizetype from);
};
