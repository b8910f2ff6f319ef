#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// What changed in a terminal since a listener last took its changes in, by line number
// (droppedLines() + buffer row). The text: every line from firstLine on, or the whole buffer;
// colours set from outside (setCellColors) and a new theme change no text. The cells: the screen
// lines whose cells changed, text or colour, in ascending order (a line that left the screen is
// not kept), and `redraw` for cells no line names: a new size, the other screen, a theme, reverse
// video, a recoloured scrollback row.
struct TermChangedLines
{
    static constexpr uint64_t kNone = UINT64_MAX;

    bool everything = false;
    uint64_t firstLine = kNone;
    bool redraw = false;
    std::vector<uint64_t> cellLines;

    bool textChanged() const { return everything || firstLine != kNone; }
    bool isEmpty() const { return !textChanged() && !redraw && cellLines.empty(); }
    void add(uint64_t line) { firstLine = line < firstLine ? line : firstLine; }
    void addCells(uint64_t line)
    {
        const auto at = std::lower_bound(cellLines.begin(), cellLines.end(), line);
        if (at == cellLines.end() || *at != line)
            cellLines.insert(at, line);
    }
    // Lines above the screen are gone from it; a view forgets them by their range.
    void dropCellsBefore(uint64_t line)
    {
        if (!cellLines.empty() && cellLines.front() < line)
            cellLines.erase(cellLines.begin(), std::lower_bound(cellLines.begin(), cellLines.end(), line));
    }
};
