#pragma once

#include <cstdint>

class TerminalEmulator;

// Which buffer row is at the top of the view. At the bottom the view follows new output; scrolled
// up it stays on its text (by line number) while output arrives, until that text leaves the buffer.
class TerminalScrollPosition
{
public:
    int topRow(const TerminalEmulator &term) const;
    // The largest top row: the screen's first row, the newest rows at the bottom.
    static int maxTopRow(const TerminalEmulator &term);
    void setTopRow(const TerminalEmulator &term, int row);
    void scrollToBottom() { m_following = true; }

private:
    bool m_following = true;
    uint64_t m_topLine = 0;
};
