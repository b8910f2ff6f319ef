/*
 * Adds the count of dropped lines to buffer rows when a selection is set and subtracts the current
 * count when it is read, so the stored line numbers need no update as lines drop out.
 */
#include "core/term/term_selection.h"

#include <algorithm>
#include <utility>

void TermSelection::set(TermCellPos from, TermCellPos to, uint64_t droppedLines)
{
    if (to < from)
        std::swap(from, to);
    const auto line = [droppedLines](const TermCellPos &pos) { return int64_t(droppedLines) + pos.row; };
    m_range = std::pair{Anchor{line(from), from.col}, Anchor{line(to), to.col}};
}

std::optional<TermSelectionRange> TermSelection::current(uint64_t droppedLines) const
{
    if (!m_range)
        return std::nullopt;
    const int64_t dropped = int64_t(droppedLines);
    const auto &[start, end] = *m_range;
    if (end.line < dropped)
        return std::nullopt;
    if (start.line < dropped)
        return TermSelectionRange{{0, 0}, {int(end.line - dropped), end.col}};
    return TermSelectionRange{{int(start.line - dropped), start.col}, {int(end.line - dropped), end.col}};
}
