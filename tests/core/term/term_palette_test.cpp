/*
 * Checks where a terminal's colours come from: the theme, the fixed colour cube and grey ramp, or
 * the cell itself. The tests set a theme whose entries can be told apart, then read the palette or
 * resolve cell colours against it.
 */
#include "core/term/terminal_emulator.h"

#include <gtest/gtest.h>

namespace {

// Each entry holds its own index under an opaque alpha, so a colour read back shows which theme
// slot it came from.
TerminalEmulator::Theme numberedTheme()
{
    TerminalEmulator::Theme theme;
    for (size_t i = 0; i < theme.size(); ++i)
        theme[i] = 0xFF000000u | uint32_t(i);
    return theme;
}

TEST(TermPalette, ThemeSetsSpecialColoursAndTheFirstSixteenEntries)
{
    TerminalEmulator term(10, 2, 0);
    term.setTheme(numberedTheme());
    const TermPalette &palette = term.palette();
    EXPECT_EQ(palette.cursor(), 0xFF000000u);
    EXPECT_EQ(palette.selection(), 0xFF000001u);
    EXPECT_EQ(palette.foreground(), 0xFF000002u);
    EXPECT_EQ(palette.background(), 0xFF000003u);
    // Palette indexes 0 to 15 sit behind the four special colours, in theme slots 4 to 19; the
    // match colours follow from slot 20, 0x14.
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ(palette.color(index), 0xFF000000u | uint32_t(4 + index)) << index;
    EXPECT_EQ(palette.matchBackground(), 0xFF000014u);
    EXPECT_EQ(palette.currentMatchBackground(), 0xFF000015u);
    EXPECT_EQ(palette.matchForeground(), 0xFF000016u);
}

// Index 110 is 16 + 2 * 36 + 3 * 6 + 4, so it takes levels 2, 3 and 4 of 00, 5F, 87, AF, D7, FF.
// Greys are 8 + 10 * (index - 232): 244 gives 128, 0x80.
TEST(TermPalette, CubeAndGreyRampFollowTheStandardSteps)
{
    const struct
    {
        int index;
        uint32_t argb;
    } cases[] = {
        {16, 0xFF000000}, {17, 0xFF00005F}, {21, 0xFF0000FF}, {52, 0xFF5F0000}, {196, 0xFFFF0000},
        {110, 0xFF87AFD7}, {231, 0xFFFFFFFF}, {232, 0xFF080808}, {244, 0xFF808080}, {255, 0xFFEEEEEE},
    };
    TerminalEmulator term(10, 2, 0);
    term.setTheme(numberedTheme());
    for (const auto &c : cases)
        EXPECT_EQ(term.palette().color(c.index), c.argb) << c.index;
}

TEST(TermPalette, ResolvesCellColours)
{
    TerminalEmulator term(10, 2, 0);
    term.setTheme(numberedTheme());
    // The second argument matters for a default colour: true picks the foreground, false the
    // background.
    EXPECT_EQ(term.resolve(TermColor(), true), 0xFF000002u);
    EXPECT_EQ(term.resolve(TermColor(), false), 0xFF000003u);
    // Index 9 is theme slot 4 + 9 = 13, 0x0D.
    EXPECT_EQ(term.resolve(TermColor::indexed(9), true), 0xFF00000Du);
    EXPECT_EQ(term.resolve(TermColor::rgb(0x12, 0x34, 0x56), false), 0xFF123456u);
}

} // namespace
