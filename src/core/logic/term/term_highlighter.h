#pragma once

#include "core/logic/highlight/compiled_highlights.h"
#include "core/term/term_changed_lines.h"

#include <cstdint>

class TerminalEmulator;

// Paints the keyword highlight rules over a session's buffer, scrollback included; the frame clock
// of the window showing the session runs it once per frame while its output changes, over the rows
// whose text changed since the last frame, and over the whole buffer when the rules changed. The
// colours stay in the cells until the program rewrites them, so rows left alone need no second
// look. Each match is mapped back to the cells its characters came from, so wide characters before
// it do not shift it; where rules overlap the later one wins. A rule that spends more than its
// budget in one pass sits out from then on, until the rules change, so a pattern that backtracks
// without end cannot hold the UI.
class TermHighlighter
{
public:
    static constexpr int kRuleBudgetMs = 100;

    explicit TermHighlighter(TerminalEmulator &terminal) : m_terminal(terminal) {}

    // One frame of the window showing the session, with the stored rules.
    void apply(const TermChangedLines &changed);
    // The rules over the buffer rows from firstRow on, newest first; nothing is read without a
    // rule that takes part.
    static void apply(TerminalEmulator &terminal, CompiledHighlights &highlights, int firstRow = 0);

private:
    int firstRowOf(const TermChangedLines &changed) const;

    TerminalEmulator &m_terminal;
    // The compiled rules of the last frame.
    uint64_t m_rules = 0;
};
