#pragma once

#include "core/term/term_cell.h"
#include "core/term/vt_params.h"

// Select Graphic Rendition: applies an SGR parameter list to the pen.
class TermSgr
{
public:
    static void apply(const VtParams &params, TermCell &pen);

private:
    // Reads 38/48 colour forms (";5;n", ";2;r;g;b", ":5:n", ":2:[space]:r:g:b") starting at index;
    // answers the index of the last parameter used.
    static int extendedColor(const VtParams &params, int index, TermColor &color);
    static void underline(const VtParams &params, int index, TermCell &pen);
};
