/*
 * Checks how a terminal tells its listeners what changed since their last frame. A listener is
 * added, the terminal changes, and changedLines gives that listener's record: the numbers of lines
 * whose cells changed, and a redraw flag for changes that no line describes. Calling rearm starts
 * the record afresh and lets the next change be announced again, so the tests call it after their
 * setup to see only the change under test.
 */
#include "core/term/terminal_emulator.h"
#include "recording_events.h"
#include "support/term_feed.h"

#include <gtest/gtest.h>

#include <QList>

#include <functional>

namespace {

// The screen rows whose cells the listener's record names.
QList<int> dirtyLines(const TerminalEmulator &term, const TerminalEvents &view)
{
    QList<int> rows;
    // Line numbers keep counting across dropped rows, so the number of the screen's first row is
    // the dropped count plus its buffer row.
    const uint64_t top = term.droppedLines() + uint64_t(term.screenTop());
    // Lines above the screen are left out before subtracting, because the unsigned difference
    // would wrap around. Rows keep the order of the record, which the expected lists rely on.
    for (uint64_t line : term.changedLines(view).cellLines) {
        if (line >= top)
            rows << int(line - top);
    }
    return rows;
}

// A full screen of text, taken in by the listener as a view's frame leaves it.
void settle(TerminalEmulator &term, TerminalEvents &view)
{
    // Three line breaks on the four-row terminals used here fill the screen without scrolling, so
    // the buffer and screen rows still agree.
    feedBytes(term, "a\r\nb\r\nc\r\nd");
    term.rearm(view);
}

TEST(TermLineMarks, OnlyRowsWhoseContentChangedAreMarked)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QList<int> dirty;
    };
    const Case cases[] = {
        {"one cell written", "\033[2;3Hx", {1}},
        {"newline at the bottom: rows move, only the new row changed", "\r\n", {3}},
        {"region from the top: rows below it change their buffer row", "\033[1;2r\033[2;1H\n", {1, 2, 3}},
        {"region in the middle", "\033[2;3r\033[3;1H\n", {1, 2}},
    };
    for (const Case &c : cases) {
        TerminalEmulator term(10, 4, 10);
        RecordingEvents view;
        term.addListener(view);
        settle(term, view);
        feedBytes(term, c.bytes);
        EXPECT_EQ(dirtyLines(term, view), c.dirty) << c.name;
    }
}

TEST(TermLineMarks, ARedrawIsNotedOnlyForChangesNoLineCovers)
{
    struct Case
    {
        const char *name;
        std::function<void(TerminalEmulator &)> change;
        bool redraw;
    };
    const Case cases[] = {
        {"scrolling", [](TerminalEmulator &t) { feedBytes(t, "\r\n\r\n"); }, false},
        {"writing", [](TerminalEmulator &t) { feedBytes(t, "xyz"); }, false},
        {"resize", [](TerminalEmulator &t) { t.resize(12, 4); }, true},
        {"alternate screen", [](TerminalEmulator &t) { feedBytes(t, "\033[?1049h"); }, true},
        {"theme", [](TerminalEmulator &t) { t.setTheme(TerminalEmulator::Theme{}); }, true},
        {"recoloured scrollback row", [](TerminalEmulator &t) { t.setCellColors(0, 0, TermColor::indexed(1), {}); }, true},
        {"recoloured screen row", [](TerminalEmulator &t) { t.setCellColors(t.screenTop(), 0, TermColor::indexed(1), {}); }, false},
    };
    for (const Case &c : cases) {
        TerminalEmulator term(10, 4, 10);
        RecordingEvents view;
        term.addListener(view);
        settle(term, view);
        // Two more lines push two rows into the scrollback, so buffer row 0 is off the screen
        // while screenTop() is on it; the two recolouring cases need that difference.
        feedBytes(term, "\r\ne\r\nf");
        // Drops what the setup recorded, so the flag below can come only from the change.
        term.rearm(view);
        c.change(term);
        EXPECT_EQ(term.changedLines(view).redraw, c.redraw) << c.name;
    }
}

// Two screen rows and three of scrollback hold five. After seven lines two are dropped and "6" is
// in row 4, so its number is 2 + 4 = 6. Two more lines bring the dropped count to 4, and 6 - 4 = 2
// is the row where "6" now sits.
TEST(TermLineMarks, LineNumbersStayOnTheirTextWhileTheBufferDropsRows)
{
    TerminalEmulator term(10, 2, 3);
    feedBytes(term, "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6");
    const int row = term.totalRows() - 1;
    const uint64_t line = term.droppedLines() + uint64_t(row);
    feedBytes(term, "\r\n7\r\n8");
    EXPECT_EQ(term.rowText(int(line - term.droppedLines())), "6");
}

} // namespace

// Output events wake a view's frame clock: once per frame at most, for every kind of change.
TEST(TermLineMarks, TheFirstChangeAfterAFrameIsAnnouncedOnce)
{
    const struct
    {
        const char *name;
        std::function<void(TerminalEmulator &)> change;
    } cases[] = {
        {"output", [](TerminalEmulator &t) { feedBytes(t, "x"); }},
        {"text", [](TerminalEmulator &t) { t.writeText(u"y"); }},
        {"resize", [](TerminalEmulator &t) { t.resize(30, 6); }},
        {"selection", [](TerminalEmulator &t) { t.setSelection({0, 0}, {0, 3}); }},
        {"cell colours", [](TerminalEmulator &t) { t.setCellColors(0, 0, TermColor::indexed(1), TermColor()); }},
        {"clear", [](TerminalEmulator &t) { t.clear(); }},
    };
    for (const auto &c : cases) {
        // The listeners are declared before the terminal, so they are destroyed after it.
        RecordingEvents view;
        RecordingEvents next;
        TerminalEmulator term(20, 4, 100);
        feedBytes(term, "a\r\nb\r\nc\r\nd");
        // Added after the first text, so the count starts with the change under test.
        term.addListener(view);
        c.change(term);
        // A second change before the rearm must not be announced again.
        feedBytes(term, "more");
        EXPECT_EQ(view.changes, 1) << c.name;
        term.rearm(view);
        feedBytes(term, "z");
        EXPECT_EQ(view.changes, 2) << c.name;
        // The first listener has not been rearmed since its last change; that must not keep the
        // new one from hearing its own first change.
        term.addListener(next);
        feedBytes(term, "w");
        EXPECT_EQ(next.changes, 1) << c.name << ": a new listener hears the next change";
    }
}
