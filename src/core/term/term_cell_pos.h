#pragma once

#include <compare>

// A cell of the buffer: row 0 is the oldest scrollback row, the screen is the last rows.
struct TermCellPos
{
    int row = 0;
    int col = 0;

    // Reading order: row first, then column.
    auto operator<=>(const TermCellPos &) const = default;
};
