/*
 * Checks that SGR sequences set the colours and attributes of the next printed character. Each
 * table entry is fed to a fresh emulator followed by an x, and the cell that x lands in is
 * compared field by field. A last test reads the underline styles back as numbers.
 */
#include "core/term/terminal_emulator.h"
#include "support/term_feed.h"

#include <gtest/gtest.h>

namespace {

struct SgrCase
{
    const char *sequence; // applied before the character that is checked
    TermColor fg;
    TermColor bg;
    uint16_t attrs;
};

// Percent encoding makes the escape byte visible in failure output: "\033[1m" prints as %1B%5B1m.
void PrintTo(const SgrCase &c, std::ostream *os)
{
    *os << QByteArray(c.sequence).toPercentEncoding().toStdString();
}

// Bold is absent because code 22 ends both bold and faint; the table checks it in an entry of its
// own.
constexpr uint16_t AllOn = TermCell::Faint | TermCell::Italic | TermCell::Underline | TermCell::Blink
    | TermCell::Inverse | TermCell::Invisible | TermCell::Strike;

// Covers semicolon and colon forms, the latter with and without the empty colour space field. A
// component above 255 is clamped, so 300 gives 255, and "38;5" without an index leaves the pen as
// it was.
const SgrCase SgrCases[] = {
    {"\033[1m", {}, {}, TermCell::Bold},
    {"\033[2;3;4;5;7;8;9m", {}, {}, AllOn},
    {"\033[2;3;4;5;7;8;9m\033[22;23;24;25;27;28;29m", {}, {}, 0},
    {"\033[1;22m", {}, {}, 0},
    {"\033[6m", {}, {}, TermCell::Blink},
    {"\033[21m", {}, {}, TermCell::DoubleUnderline},
    {"\033[4:3m", {}, {}, TermCell::CurlyUnderline},
    {"\033[4:2m", {}, {}, TermCell::DoubleUnderline},
    {"\033[4m\033[4:0m", {}, {}, 0},
    {"\033[21m\033[4m", {}, {}, TermCell::Underline},
    {"\033[31;42m", TermColor::indexed(1), TermColor::indexed(2), 0},
    {"\033[97;100m", TermColor::indexed(15), TermColor::indexed(8), 0},
    {"\033[38;5;200;48;5;17m", TermColor::indexed(200), TermColor::indexed(17), 0},
    {"\033[38:5:99m", TermColor::indexed(99), {}, 0},
    {"\033[38;2;1;2;3m", TermColor::rgb(1, 2, 3), {}, 0},
    {"\033[48:2::1:2:3m", {}, TermColor::rgb(1, 2, 3), 0},
    {"\033[38:2:1:2:3m", TermColor::rgb(1, 2, 3), {}, 0},
    {"\033[38;2;1;2;3;1m", TermColor::rgb(1, 2, 3), {}, TermCell::Bold},
    {"\033[38:2::1:2:3;1m", TermColor::rgb(1, 2, 3), {}, TermCell::Bold},
    {"\033[38;2;300;2;3m", TermColor::rgb(255, 2, 3), {}, 0},
    {"\033[31;41m\033[39;49m", {}, {}, 0},
    {"\033[1;31;41m\033[m", {}, {}, 0},
    {"\033[1;31;41m\033[0m", {}, {}, 0},
    {"\033[38;5m", {}, {}, 0},
};

class TermSgrTest : public testing::TestWithParam<SgrCase>
{
};

TEST_P(TermSgrTest, SetsThePen)
{
    const SgrCase &c = GetParam();
    TerminalEmulator term(10, 2, 0);
    feedBytes(term, QByteArray(c.sequence) + "x");
    const TermCell &cell = term.cell(0, 0);
    EXPECT_EQ(cell.ch, U'x');
    EXPECT_EQ(cell.fg, c.fg);
    EXPECT_EQ(cell.bg, c.bg);
    // Compares the whole set of bits, so an attribute left on by mistake fails too.
    EXPECT_EQ(cell.attrs, c.attrs);
}

INSTANTIATE_TEST_SUITE_P(Table, TermSgrTest, testing::ValuesIn(SgrCases),
                         [](const testing::TestParamInfo<SgrCase> &info) { return std::to_string(info.index); });

// Each column number is also the style expected there: 0 none, 1 single, 2 double, 3 curly.
TEST(TermSgr, UnderlineStylesReadBack)
{
    TerminalEmulator term(10, 2, 0);
    feedBytes(term, "a\033[4mb\033[21mc\033[4:3md");
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(term.cell(0, col).underlineStyle(), col) << col;
}

} // namespace
