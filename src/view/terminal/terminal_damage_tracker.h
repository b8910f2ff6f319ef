#pragma once

#include "core/term/term_changed_lines.h"
#include "core/term/term_cursor.h"
#include "core/term/term_selection_range.h"

#include <QList>

#include <cstdint>
#include <optional>

class TerminalEmulator;

// What changed in an emulator since the last frame, in line numbers (dropped lines + buffer row)
// so that rows which only scrolled are told apart from rows whose content changed.
class TerminalDamageTracker
{
public:
    struct Frame
    {
        bool everything = false;      // every row must be laid out again
        QList<uint64_t> changedLines; // screen rows with new content
        uint64_t leftFrom = 0;        // lines leftFrom..leftTo-1 left the screen for the
        uint64_t leftTo = 0;          // scrollback, perhaps changed right before
        bool scrolled = false;        // the screen's first line moved
        bool selectionChanged = false;
        std::optional<uint64_t> cursorLeft; // the line the cursor was on, when it moved

        bool isEmpty() const
        {
            return !everything && changedLines.isEmpty() && !scrolled && !selectionChanged && !cursorLeft;
        }
    };

    // Reads the view's record of changes against where the emulator stood at the last frame, and
    // remembers where it stands now.
    Frame take(const TerminalEmulator &term, const TermChangedLines &changed);
    // The next frame lays out everything (another terminal, another font).
    void reset() { m_known = false; }

private:
    static uint64_t screenTopLine(const TerminalEmulator &term);
    static uint64_t cursorLine(const TerminalEmulator &term);

    bool m_known = false;
    bool m_alt = false;
    uint64_t m_screenTop = 0;
    uint64_t m_cursorLine = 0;
    TermCursor m_cursor;
    std::optional<TermSelectionRange> m_selection;
};
