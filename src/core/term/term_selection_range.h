#pragma once

#include "core/term/term_cell_pos.h"

// A selection from start to end, both cells included, start not after end. An end may sit at the
// column equal to the screen width: the row is selected to its end.
struct TermSelectionRange
{
    TermCellPos start;
    TermCellPos end;

    bool operator==(const TermSelectionRange &) const = default;
};
