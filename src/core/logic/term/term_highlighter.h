#pragma once

#include "core/logic/highlight/compiled_highlights.h"

class TermModel;
class TerminalEmulator;

// Paints the keyword highlight rules over a session's whole buffer, scrollback included; the
// session runs it once per frame while its output changes. Each match is mapped back to the cells
// its characters came from, so wide characters before it do not shift it; where rules overlap the
// later one wins. A rule that spends more than its budget in one pass sits out from then on,
// until the rules change, so a pattern that backtracks without end cannot hold the UI.
class TermHighlighter
{
public:
    static constexpr int kRuleBudgetMs = 100;

    static void apply(TermModel &model);
    static void apply(TerminalEmulator &terminal, CompiledHighlights &highlights);
};
