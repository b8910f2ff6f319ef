/*
 * Compares the emulator with the state remembered from the last take() and reports the differences
 * as a Frame. Line numbers include the dropped lines, so a line keeps its number when older ones
 * are discarded above it.
 */
#include "view/terminal/terminal_damage_tracker.h"

#include "core/term/terminal_emulator.h"

uint64_t TerminalDamageTracker::screenTopLine(const TerminalEmulator &term)
{
    return term.droppedLines() + uint64_t(term.screenTop());
}

uint64_t TerminalDamageTracker::cursorLine(const TerminalEmulator &term)
{
    return term.droppedLines() + uint64_t(term.cursorBufferRow());
}

TerminalDamageTracker::Frame TerminalDamageTracker::take(const TerminalEmulator &term, const TermChangedLines &changed)
{
    Frame frame;
    const uint64_t top = screenTopLine(term);
    frame.everything = !m_known || m_alt != term.altScreenActive() || changed.redraw;
    frame.scrolled = m_known && top != m_screenTop;
    if (frame.scrolled && top > m_screenTop) {
        frame.leftFrom = m_screenTop;
        frame.leftTo = top;
    }
    // Lines that scrolled off after the record last dropped them left with the range above.
    const uint64_t bottom = top + uint64_t(term.rows());
    // The binary search needs cellLines in ascending order. The loop adds nothing when everything
    // is laid out again anyway.
    for (auto line = std::lower_bound(changed.cellLines.begin(), changed.cellLines.end(), top);
         !frame.everything && line != changed.cellLines.end() && *line < bottom; ++line)
        frame.changedLines << *line;
    const TermCursor cursor = term.cursor();
    const uint64_t line = cursorLine(term);
    // A changed column or visibility also reports the old line, even if the cursor stayed on it.
    if (m_known && (line != m_cursorLine || cursor.col != m_cursor.col || cursor.visible != m_cursor.visible))
        frame.cursorLeft = m_cursorLine;
    frame.selectionChanged = term.selection() != m_selection;

    // Stored last, because the comparisons above need the previous values.
    m_known = true;
    m_alt = term.altScreenActive();
    m_screenTop = top;
    m_cursorLine = line;
    m_cursor = cursor;
    m_selection = term.selection();
    return frame;
}
