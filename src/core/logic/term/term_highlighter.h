#pragma once

#include "core/logic/highlight/compiled_highlights.h"

class TermModel;
class TerminalEmulator;

// Paints the keyword highlight rules over a session's whole buffer, scrollback included; the
// session runs it once per frame while its output changes. Each match is mapped back to the cells
// its characters came from, so wide characters before it do not shift it; where rules overlap the
// later one wins. A pass that runs past its budget stops there, and the rule it was on sits out
// until the rules change.
class TermHighlighter
{
public:
    static constexpr int kPassBudgetMs = 40;

    static void apply(TermModel &model);
    static void apply(TerminalEmulator &terminal, CompiledHighlights &highlights);
};
