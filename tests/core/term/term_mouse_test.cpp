/*
 * Checks how mouse and focus events become reports to the remote. Each table row feeds the
 * sequences that choose which events are reported and in what encoding, plays its events into one
 * terminal, and compares all the bytes sent. Because the terminal is shared within a row, a held
 * button and the last reported cell carry over from event to event. Two further tests cover focus
 * reports and the alternate scroll flag.
 */
#include "core/term/terminal_emulator.h"
#include "support/term_feed.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Action = TermMouseAction;
using Button = TermMouseButton;

struct MouseEvent
{
    Action action;
    Button button;
    TermModifiers modifiers;
    // Column and row count from 0 here, while the reports count from 1.
    int col;
    int row;
};

struct MouseCase
{
    const char *name;
    const char *modes;
    std::vector<MouseEvent> events;
    // An empty value also means that tracking must be off at the end, so a row with tracking on
    // needs at least one reported event.
    QByteArray expected;
};

constexpr TermModifiers None{};
constexpr TermModifiers Ctrl{TermModifier::Ctrl};
const TermModifiers CtrlAlt = TermModifier::Ctrl | TermModifier::Alt;

// In the byte form each value is sent plus 32. Middle with Ctrl and Alt is 1 + 16 + 8 + 32 = 57,
// '9', and column 2 becomes 2 + 1 + 32 = 35, '#'. Column 222 gives 255, the last value a byte
// holds, so the press at 223 sends nothing; under 1005 column 299 gives 332, written as the UTF-8
// bytes C5 8C. A release is button 3 except in SGR, which keeps the button and ends in 'm'. Motion
// adds 32 and the wheel starts at 64.
const MouseCase MouseCases[] = {
    {"no tracking reports nothing", "", {{Action::Press, Button::Left, None, 0, 0}}, ""},
    {"1000 press and release in bytes", "\033[?1000h",
     {{Action::Press, Button::Left, None, 0, 0}, {Action::Release, Button::Left, None, 0, 0}}, "\033[M !!\033[M#!!"},
    {"1000 ignores motion", "\033[?1000h",
     {{Action::Press, Button::Left, None, 0, 0}, {Action::Move, Button::None, None, 5, 0}}, "\033[M !!"},
    {"1000 modifiers", "\033[?1000h", {{Action::Press, Button::Middle, CtrlAlt, 2, 1}}, "\033[M9#\""},
    {"wheel in bytes", "\033[?1000h",
     {{Action::Press, Button::WheelUp, None, 0, 0}, {Action::Press, Button::WheelDown, None, 0, 0}}, "\033[M`!!\033[Ma!!"},
    {"SGR press and release keep the button", "\033[?1000;1006h",
     {{Action::Press, Button::Right, Ctrl, 9, 4}, {Action::Release, Button::Right, Ctrl, 9, 4}},
     "\033[<18;10;5M\033[<18;10;5m"},
    {"SGR wheel", "\033[?1000h\033[?1006h", {{Action::Press, Button::WheelDown, None, 0, 2}}, "\033[<65;1;3M"},
    {"1002 motion only with a button held, once per cell", "\033[?1002;1006h",
     {{Action::Move, Button::None, None, 1, 0},
      {Action::Press, Button::Left, None, 1, 0},
      {Action::Move, Button::None, None, 1, 0},
      {Action::Move, Button::None, None, 2, 0},
      {Action::Move, Button::None, None, 2, 0},
      {Action::Release, Button::Left, None, 2, 0},
      {Action::Move, Button::None, None, 3, 0}},
     "\033[<0;2;1M\033[<32;3;1M\033[<0;3;1m"},
    {"1003 motion without a button", "\033[?1003;1006h", {{Action::Move, Button::None, None, 2, 1}}, "\033[<35;3;2M"},
    {"X10 reports presses only, without modifiers", "\033[?9h",
     {{Action::Press, Button::Left, Ctrl, 0, 0}, {Action::Release, Button::Left, None, 0, 0}}, "\033[M !!"},
    {"urxvt 1015 in decimal", "\033[?1000;1015h",
     {{Action::Press, Button::Left, None, 0, 0}, {Action::Release, Button::Left, None, 0, 0}},
     "\033[32;1;1M\033[35;1;1M"},
    {"1005 writes large coordinates in UTF-8", "\033[?1000;1005h", {{Action::Press, Button::Left, None, 299, 0}},
     "\033[M \xC5\x8C!"},
    {"bytes hold column 223 at most", "\033[?1000h",
     {{Action::Press, Button::Left, None, 222, 0}, {Action::Press, Button::Left, None, 223, 0}}, "\033[M \xFF!"},
    {"SGR has no column limit", "\033[?1000;1006h", {{Action::Press, Button::Left, None, 499, 0}}, "\033[<0;500;1M"},
    {"switching the mode off stops reports", "\033[?1000h\033[?1000l", {{Action::Press, Button::Left, None, 0, 0}}, ""},
    {"switching another mode off keeps the current one", "\033[?1002h\033[?1000l",
     {{Action::Press, Button::Left, None, 0, 0}}, "\033[M !!"},
    {"a reset stops reports", "\033[?1000;1006h\033c", {{Action::Press, Button::Left, None, 0, 0}}, ""},
};

class TermMouseTest : public testing::TestWithParam<MouseCase>
{
};

TEST_P(TermMouseTest, EventsBecomeReports)
{
    const MouseCase &c = GetParam();
    // Wide enough for the largest column in the table, 499, to lie on the screen.
    TerminalEmulator term(600, 10, 0);
    QByteArray sent;
    term.setOutputCallback([&](QByteArrayView bytes) { sent += bytes.toByteArray(); });
    feedBytes(term, c.modes);
    // The order matters: in the 1002 row the press at column 1 makes the later move to column 2
    // reportable, the repeat in the same cell is dropped, and after the release motion is silent
    // again.
    for (const MouseEvent &e : c.events)
        term.mouseInput(e.action, e.button, e.modifiers, e.col, e.row);
    EXPECT_EQ(sent, c.expected);
    EXPECT_EQ(term.mouseTracking(), !c.expected.isEmpty());
}

// gtest accepts only letters, digits and underscores in these names, so the index is used instead
// of the descriptive name with its spaces.
INSTANTIATE_TEST_SUITE_P(Table, TermMouseTest, testing::ValuesIn(MouseCases),
                         [](const testing::TestParamInfo<MouseCase> &info) { return std::to_string(info.index); });

TEST(TermMouse, FocusIsReportedOnlyWhileAsked)
{
    TerminalEmulator term(80, 24, 0);
    QByteArray sent;
    term.setOutputCallback([&](QByteArrayView bytes) { sent += bytes.toByteArray(); });
    // Before the mode is set the call returns false and sends nothing.
    EXPECT_FALSE(term.focusInput(true));
    feedBytes(term, "\033[?1004h");
    EXPECT_TRUE(term.focusInput(false));
    EXPECT_TRUE(term.focusInput(true));
    feedBytes(term, "\033[?1004l");
    // Sends nothing either: the comparison below holds just the two reports made while the mode
    // was on, 'O' for focus lost and 'I' for focus gained.
    term.focusInput(false);
    EXPECT_EQ(sent, "\033[O\033[I");
}

// This mode starts switched on, so a new terminal must report true before any sequence arrives.
TEST(TermMouse, AlternateScrollIsOnUntilSwitchedOff)
{
    TerminalEmulator term(80, 24, 0);
    EXPECT_TRUE(term.alternateScroll());
    feedBytes(term, "\033[?1007l");
    EXPECT_FALSE(term.alternateScroll());
}

} // namespace
