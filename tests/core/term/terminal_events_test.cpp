/*
 * Checks what a TerminalEmulator tells its listeners and what it remembers for each of them. A
 * listener is told of the first change and then stays silent until rearm, which also starts its
 * record of changed lines afresh; changedLines reads that record. The tests add RecordingEvents
 * objects, make changes and look at the counts, with a second listener often present to show that
 * the two are kept apart. Size and mouse notices are checked last.
 */
#include "core/term/terminal_emulator.h"
#include "recording_events.h"
#include "support/term_feed.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each listener hears of the first change until it is rearmed, apart from the others.
TEST(TerminalEventsTest, EachListenerHearsOnceUntilRearmed)
{
    RecordingEvents session;
    RecordingEvents other;
    TerminalEmulator term(20, 5, 10);
    term.addListener(session);
    term.addListener(other);

    // Two changes without a rearm between them count as one notice for each listener.
    feedBytes(term, "a");
    feedBytes(term, "b");
    EXPECT_EQ(session.changes, 1);
    EXPECT_EQ(other.changes, 1);

    // Rearms one listener alone, so the other's count must stay at 1 through the next change.
    term.rearm(session);
    feedBytes(term, "c");
    EXPECT_EQ(session.changes, 2);
    EXPECT_EQ(other.changes, 1);

    term.rearm(session);
    term.removeListener(other);
    // Text written directly has to notify just as fed bytes do.
    term.writeText(u"d");
    EXPECT_EQ(session.changes, 3);
    EXPECT_EQ(other.changes, 1);
}

// A listener that goes while it is told: the listeners after it are still told, and it hears no more.
TEST(TerminalEventsTest, AListenerMayRemoveItselfWhileItIsTold)
{
    // Removes itself from inside the callback, so the emulator's list changes while it is being
    // gone through.
    class Leaving : public RecordingEvents
    {
    public:
        explicit Leaving(TerminalEmulator &term) : m_term(term) {}
        void outputChanged() override
        {
            // Counts the call first, so the test can see that exactly one arrived.
            RecordingEvents::outputChanged();
            m_term.removeListener(*this);
        }

    private:
        TerminalEmulator &m_term;
    };
    TerminalEmulator term(20, 5, 10);
    Leaving leaving(term);
    RecordingEvents after;
    // The order matters: the leaving listener must come before the other one, or its removal could
    // not make the emulator skip a listener still to be told.
    term.addListener(leaving);
    term.addListener(after);
    feedBytes(term, "a");
    EXPECT_EQ(leaving.changes, 1);
    EXPECT_EQ(after.changes, 1);
    // Without this the remaining listener would stay silent for its own reasons, and its count of
    // 2 could not be reached.
    term.rearm(after);
    feedBytes(term, "b");
    EXPECT_EQ(leaving.changes, 1);
    EXPECT_EQ(after.changes, 2);
}

// What a listener is told changed since its rearm, in line numbers.
TEST(TerminalEventsTest, ChangedLinesNameTheLowestLineWhoseTextChanged)
{
    constexpr uint64_t kNone = TermChangedLines::kNone;
    // Each change runs on a screen of 5 rows with scrollback above it. Recolouring and selecting
    // leave the text alone, so they name no first line.
    const struct
    {
        const char *name;
        std::function<void(TerminalEmulator &)> change;
        bool everything;
        uint64_t firstLine; // as an offset from the screen's top line before the change
    } cases[] = {
        {"a row rewritten in place", [](TerminalEmulator &t) { feedBytes(t, "\033[3;1Hnew"); }, false, 2},
        {"the cursor moved only", [](TerminalEmulator &t) { feedBytes(t, "\033[1;1H"); }, false, kNone},
        {"lines scrolled away", [](TerminalEmulator &t) { feedBytes(t, "\033[5;1H\r\n\r\n\r\nx"); }, false, 0},
        {"a scrollback row recoloured", [](TerminalEmulator &t) { t.setCellColors(0, 0, TermColor::indexed(1), {}); },
         false, kNone},
        {"a selection", [](TerminalEmulator &t) { t.setSelection({0, 0}, {1, 1}); }, false, kNone},
        {"a new width", [](TerminalEmulator &t) { t.resize(30, 5); }, true, kNone},
        {"more rows", [](TerminalEmulator &t) { t.resize(20, 8); }, true, kNone},
        {"a clear", [](TerminalEmulator &t) { t.clear(); }, true, kNone},
        {"the alternate screen", [](TerminalEmulator &t) { feedBytes(t, "\033[?1049h"); }, true, kNone},
        {"back to the main screen", [](TerminalEmulator &t) { feedBytes(t, "\033[?1049l"); }, true, kNone},
    };
    for (const auto &c : cases) {
        RecordingEvents pass;
        RecordingEvents idle;
        TerminalEmulator term(20, 5, 100);
        term.addListener(idle);
        term.addListener(pass);
        EXPECT_TRUE(term.changedLines(pass).everything) << c.name << ": a new listener has seen nothing";
        for (int line = 0; line < 30; ++line)
            feedBytes(term, QByteArray("line ") + QByteArray::number(line) + "\r\n");
        // This case needs the alternate screen already on, and it is entered before the rearm so
        // that only leaving it counts as the change.
        if (QByteArrayView(c.name) == "back to the main screen")
            feedBytes(term, "\033[?1049h");
        term.rearm(pass);
        ASSERT_TRUE(term.changedLines(pass).isEmpty()) << c.name;
        // Read before the change, because scrolling moves the screen: three line feeds on the last
        // row take the top from 26 to 29, while the expected first line is still 26.
        const uint64_t top = term.droppedLines() + uint64_t(term.screenTop());
        c.change(term);
        const TermChangedLines changed = term.changedLines(pass);
        EXPECT_EQ(changed.everything, c.everything) << c.name;
        // When everything has changed, the first line is not checked.
        if (!c.everything) {
            EXPECT_EQ(changed.firstLine, c.firstLine == kNone ? kNone : top + c.firstLine) << c.name;
        }
        // This listener was never rearmed, so its record must still say everything whatever the
        // other one shows.
        EXPECT_TRUE(term.changedLines(idle).everything) << c.name << ": each listener keeps its own";
    }
}

TEST(TerminalEventsTest, ListenersHearOfNewSizesAndOfTheMouseChangingHands)
{
    RecordingEvents events;
    TerminalEmulator term(20, 5, 10);
    term.addListener(events);
    term.resize(30, 6);
    term.resize(30, 6);
    EXPECT_EQ(events.sizes, (QList<std::pair<int, int>>{{30, 6}})) << "a size that does not change is not told";

    feedBytes(term, "\033[?1000h");
    // Mouse notices tell of the mouse passing between program and user, not of each mode, so a
    // switch of modes adds none.
    feedBytes(term, "\033[?1002h"); // another tracking mode: the program keeps the mouse
    EXPECT_EQ(events.mouseOn, 1);
    EXPECT_EQ(events.mouseOff, 0);
    feedBytes(term, "\033[?1002l");
    EXPECT_EQ(events.mouseOff, 1);
    feedBytes(term, "\033[?1000h\033[?1000l");
    EXPECT_EQ(events.mouseOn, 1) << "on and off within one chunk leaves the mouse where it was";
    // After removal a real change of hands must leave the count alone.
    term.removeListener(events);
    feedBytes(term, "\033[?1003h");
    EXPECT_EQ(events.mouseOn, 1);
}

} // namespace
