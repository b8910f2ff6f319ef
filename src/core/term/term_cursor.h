#pragma once

// The cursor as a view draws it: screen row and column, and whether the program shows it.
struct TermCursor
{
    int row = 0;
    int col = 0;
    bool visible = true;
};
