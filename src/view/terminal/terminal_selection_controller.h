#pragma once

#include "core/term/term_cell_pos.h"

#include <QString>

#include <cstdint>
#include <optional>

class TerminalEmulator;

// Selection by mouse: a drag selects from its start cell to the cell under the pointer in
// reading order, a double click selects a word, and a drag near the top or bottom edge scrolls
// at most seven rows per 100 ms while the pointer moves.
class TerminalSelectionController
{
public:
    static constexpr int kAutoScrollRows = 7;
    static constexpr int64_t kAutoScrollIntervalMs = 100;

    // Where the view stands: its height and cell height in pixels, its top row and largest top row.
    struct Viewport
    {
        int height = 0;
        int cellHeight = 1;
        int topRow = 0;
        int maxTopRow = 0;
    };

    void press(TerminalEmulator &term, TermCellPos cell);
    void drag(TerminalEmulator &term, TermCellPos cell);
    // The selected text when a drag ends with a selection; nothing for a click.
    std::optional<QString> release(const TerminalEmulator &term);
    void doubleClick(TerminalEmulator &term, TermCellPos cell);
    bool isDragging() const { return m_start.has_value(); }

    // The top row to scroll to for a drag at height y of the view, or nothing.
    std::optional<int> autoScrollDown(int y, const Viewport &view, int64_t nowMs);

private:
    std::optional<TermCellPos> m_start;
    bool m_moved = false;
    int64_t m_lastStepMs = 0;
};
