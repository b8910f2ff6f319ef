#pragma once

// Screen rows changed since the damage was last cleared: firstRow..lastRow, none when firstRow > lastRow.
struct TermDamage
{
    int firstRow = 0;
    int lastRow = -1;

    bool isEmpty() const { return firstRow > lastRow; }
};
