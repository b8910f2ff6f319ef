#pragma once

// Screen rows changed since the damage was last cleared: firstRow..lastRow, none when firstRow > lastRow.
struct TermDamage
{
    int firstRow = 0;
    int lastRow = -1;
    int scrolledLines = 0; // lines that moved into view at the bottom (the view may shift its image)

    bool isEmpty() const { return firstRow > lastRow; }
};
