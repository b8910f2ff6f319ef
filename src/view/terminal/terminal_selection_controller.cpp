/*
 * Tracks a mouse drag from press to release and writes the resulting selection into the terminal,
 * which holds it. It also works out how far a drag near an edge should scroll; the caller does the
 * scrolling.
 */
#include "view/terminal/terminal_selection_controller.h"

#include "core/term/terminal_emulator.h"

#include <algorithm>

void TerminalSelectionController::press(TerminalEmulator &term, TermCellPos cell)
{
    m_start = cell;
    m_moved = false;
    term.clearSelection();
}

void TerminalSelectionController::drag(TerminalEmulator &term, TermCellPos cell)
{
    if (!m_start)
        return;
    // Jitter within the start cell stays a click, but once the pointer has left it, coming back
    // selects that single cell.
    if (!m_moved && cell == *m_start)
        return;
    m_moved = true;
    term.setSelection(std::min(*m_start, cell), std::max(*m_start, cell));
}

std::optional<QString> TerminalSelectionController::release(const TerminalEmulator &term)
{
    const bool moved = m_moved;
    m_start.reset();
    m_moved = false;
    // The terminal may have lost its selection during the drag.
    if (!moved || !term.selection())
        return std::nullopt;
    return term.selectedText();
}

void TerminalSelectionController::doubleClick(TerminalEmulator &term, TermCellPos cell)
{
    m_start.reset();
    m_moved = false;
    term.selectWord(cell);
}

// The second test may replace the first in a view lower than two steps: the later one wins.
std::optional<int> TerminalSelectionController::autoScrollDown(int y, const Viewport &view, int64_t nowMs)
{
    if (nowMs - m_lastStepMs < kAutoScrollIntervalMs)
        return std::nullopt;
    m_lastStepMs = nowMs;
    const int edge = kAutoScrollRows * view.cellHeight;
    std::optional<int> target;
    // With top row 95 of at most 100 the step shrinks from 7 to 5.
    if (y > view.height - edge && view.topRow < view.maxTopRow)
        target = view.topRow + std::min(view.maxTopRow - view.topRow, kAutoScrollRows);
    if (y < edge && view.topRow > 0)
        target = view.topRow - std::min(view.topRow, kAutoScrollRows);
    return target;
}
