#pragma once

#include "core/term/term_selection_range.h"

#include <cstdint>
#include <optional>
#include <utility>

// The selection, kept in rows counted from the first row the buffer ever had, so that it stays on
// its text while lines scroll into scrollback and the oldest ones drop out.
class TermSelection
{
public:
    void set(TermCellPos from, TermCellPos to, uint64_t droppedLines);
    void clear() { m_range.reset(); }
    // In buffer rows; nothing when the selected text has left the buffer.
    std::optional<TermSelectionRange> current(uint64_t droppedLines) const;

private:
    struct Anchor
    {
        int64_t line;
        int col;
    };
    std::optional<std::pair<Anchor, Anchor>> m_range;
};
