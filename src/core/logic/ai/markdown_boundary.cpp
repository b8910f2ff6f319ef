/*
 * Walks the complete lines from a known cut, tracking whether a fence is open, and moves the cut
 * past a blank line when startOf() says the next line opens a block. No state survives a call, so
 * `from` must lie outside a fence.
 */
#include "core/logic/ai/markdown_boundary.h"

#include "core/common/markdown_fence.h"

namespace {

enum class Start { Unknown, Opens, Continues };

// Whether the line at `at` begins a new top-level block: Unknown while too little of it is there.
Start startOf(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return Start::Unknown;
    const QChar first = text.at(at);
    // An indented line may belong to a list item above, and a further blank line is judged when
    // the scan reaches it.
    if (first == u' ' || first == u'\t' || first == u'\n')
        return Start::Continues;
    qsizetype i = at;
    while (i < text.size() && text.at(i).isDigit())
        ++i;
    // "12" at the end of the text could still become "12.", so it stays Unknown, while "12 apples"
    // opens a block.
    const bool ordered = i > at && i - at <= 9 && i < text.size() && (text.at(i) == u'.' || text.at(i) == u')');
    const bool bullet = i == at && (first == u'-' || first == u'*' || first == u'+');
    if (!ordered && !bullet)
        return i == text.size() ? Start::Unknown : Start::Opens;
    const qsizetype after = bullet ? at + 1 : i + 1;
    if (after >= text.size())
        return Start::Unknown;
    const QChar next = text.at(after);
    return next == u' ' || next == u'\t' || next == u'\n' ? Start::Continues : Start::Opens;
}

} // namespace

qsizetype MarkdownBoundary::last(QStringView text, qsizetype from)
{
    qsizetype cut = from;
    QChar openMarker;
    qsizetype openLength = 0;
    for (qsizetype start = from; start < text.size();) {
        const qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            break;
        const QStringView line = text.sliced(start, end - start);
        QChar marker;
        const qsizetype fence = MarkdownFence::length(line, marker);
        if (openLength == 0 && fence > 0) {
            openMarker = marker;
            // A fence opened with four backticks is not closed by three, nor by a line with other
            // text after the markers.
            openLength = fence;
        } else if (openLength > 0 && fence >= openLength && marker == openMarker
                   && line.trimmed().size() == line.trimmed().count(marker)) {
            openLength = 0;
        } else if (openLength == 0 && line.trimmed().isEmpty()) {
            const Start next = startOf(text, end + 1);
            // Stopping here keeps the earlier cut; a later call with more text decides.
            if (next == Start::Unknown)
                break;
            if (next == Start::Opens)
                cut = end + 1;
        }
        start = end + 1;
    }
    return cut;
}
