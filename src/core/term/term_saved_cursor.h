#pragma once

#include "core/term/term_cell.h"
#include "core/term/term_charsets.h"

// What DECSC keeps and DECRC brings back.
struct TermSavedCursor
{
    int row = 0;
    int col = 0;
    bool pendingWrap = false;
    bool originMode = false;
    TermCell pen;
    TermCharsets charsets;
};
