/*
 * Converts between the top buffer row and a lasting line number, against the terminal's current
 * state.
 */
#include "view/terminal/terminal_scroll_position.h"

#include "core/term/terminal_emulator.h"

#include <algorithm>

int TerminalScrollPosition::maxTopRow(const TerminalEmulator &term)
{
    return term.screenTop();
}

int TerminalScrollPosition::topRow(const TerminalEmulator &term) const
{
    if (m_following)
        return maxTopRow(term);
    // Signed, since dropped lines can pass the kept one: 100 - 130 = -30 shows row 0.
    const int64_t row = int64_t(m_topLine) - int64_t(term.droppedLines());
    return int(std::clamp<int64_t>(row, 0, maxTopRow(term)));
}

void TerminalScrollPosition::setTopRow(const TerminalEmulator &term, int row)
{
    row = std::clamp(row, 0, maxTopRow(term));
    m_following = row == maxTopRow(term);
    m_topLine = term.droppedLines() + uint64_t(row);
}
