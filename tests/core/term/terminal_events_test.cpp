#include "core/term/terminal_emulator.h"

#include <gtest/gtest.h>

namespace {

class CountingEvents : public TerminalEvents
{
public:
    void outputChanged() override { ++changes; }
    int changes = 0;
};

// Each listener hears of the first change until it is rearmed or the damage is cleared, apart from the
// others and from the change callback.
TEST(TerminalEventsTest, EachListenerHearsOnceUntilRearmed)
{
    TerminalEmulator term(20, 5, 10);
    CountingEvents session;
    CountingEvents other;
    int callback = 0;
    term.setChangeCallback([&callback] { ++callback; });
    term.addListener(session);
    term.addListener(other);

    term.write("a");
    term.write("b");
    EXPECT_EQ(session.changes, 1);
    EXPECT_EQ(other.changes, 1);
    EXPECT_EQ(callback, 1);

    term.rearm(session);
    term.write("c");
    EXPECT_EQ(session.changes, 2);
    EXPECT_EQ(other.changes, 1);
    EXPECT_EQ(callback, 1);

    term.clearDamage();
    term.removeListener(other);
    term.writeText(u"d");
    EXPECT_EQ(session.changes, 3);
    EXPECT_EQ(other.changes, 1);
    EXPECT_EQ(callback, 2);
}

} // namespace
