/*
 * Feeds text and control sequences to a TerminalEmulator and compares what is left on the screen
 * with expected rows and a cursor position. One table drives the parameterised test: each entry
 * goes through feedBytes, and screenRows turns the grid back into text to compare. The separate
 * tests after it cover what that text can't show, such as scrollback size, cursor visibility,
 * background colours, widths and cell flags. Each case builds its own emulator, so no state passes
 * from one to the next.
 */
#include "core/term/terminal_emulator.h"
#include "support/term_feed.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// One screen row: '.' for an empty cell, right halves of wide characters give nothing,
// trailing empty cells dropped; trailing empty rows dropped too.
QStringList screenRows(const TerminalEmulator &term)
{
    QStringList rows;
    for (int y = 0; y < term.rows(); ++y) {
        QString row;
        for (int col = 0; col < term.cols(); ++col) {
            const TermCell &cell = term.screenCell(y, col);
            // Skipping the right half keeps a wide character from adding a stray dot: "中文" comes
            // back as two characters although it fills columns 0 to 3.
            if (cell.isContinuation())
                continue;
            // Takes the base character together with its combining marks, so an e with U+0301 on
            // it compares as both code points in one cell.
            const std::u32string_view chars = term.cellChars(cell);
            row += chars.empty() ? QStringLiteral(".") : QString::fromUcs4(chars.data(), qsizetype(chars.size()));
        }
        // Dots in front of text stay, as in ".....fghij" after EL 1. A printed full stop can't be
        // told from an empty cell here, so the inputs print none.
        while (row.endsWith(u'.'))
            row.chop(1);
        rows << row;
    }
    // Empty rows above the last filled one stay in the list and keep the row numbers right: {"",
    // "X"} means that X is in row 1. A blank screen gives an empty list.
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

struct ScreenCase
{
    const char *name;
    // Becomes a view without a given length, so it ends at the first NUL and a case can't feed
    // that byte.
    const char *input;
    QStringList rows;
    // Counted from 0, while CUP counts from 1: "\033[1;10H" sets column 9. The cursor also stays
    // at 9 after the last cell is filled, with the wrap pending, so nine and ten printed
    // characters both end there.
    int cursorRow;
    int cursorCol;
};

// The expected values hold for ten columns and four rows. In the LF case the region is rows 2 and
// 3: a line feed on row 3 drops b, moves c up and leaves a and d alone. An octal escape takes at
// most three digits, so "\0337" is ESC and then 7, but a hex escape runs on through every hex
// digit, which is why the VT and FF input is split into several literals.
const ScreenCase ScreenCases[] = {
    {"text", "abc", {"abc"}, 0, 3},
    {"a full row leaves the cursor on the last cell", "0123456789", {"0123456789"}, 0, 9},
    {"the next character wraps", "0123456789X", {"0123456789", "X"}, 1, 1},
    {"CR cancels the pending wrap", "0123456789\rX", {"X123456789"}, 0, 1},
    {"BS from the pending wrap", "0123456789\bX", {"01234567X9"}, 0, 9},
    {"CUP cancels the pending wrap", "0123456789\033[1;10HX", {"012345678X"}, 0, 9},
    {"a wrap in the last row scrolls", "\033[4;1H0123456789X", {"", "", "0123456789", "X"}, 3, 1},
    {"without autowrap the last cell is overwritten", "\033[?7l0123456789XY", {"012345678Y"}, 0, 9},
    {"switching autowrap on does not wrap what came before", "\033[?7l0123456789\033[?7hXY", {"012345678X", "Y"}, 1, 1},
    {"LF at the bottom margin scrolls the region only",
     "\033[2;3r\033[1;1Ha\033[2;1Hb\033[3;1Hc\033[4;1Hd\033[3;1H\n", {"a", "c", "", "d"}, 2, 0},
    {"RI at the top margin scrolls the region down",
     "\033[2;3r\033[1;1Ha\033[2;1Hb\033[3;1Hc\033[4;1Hd\033[2;1H\033M", {"a", "", "b", "d"}, 1, 0},
    {"IL inside the region", "\033[2;3r\033[1;1Ha\033[2;1Hb\033[3;1Hc\033[4;1Hd\033[2;3H\033[L",
     {"a", "", "b", "d"}, 1, 0},
    {"DL inside the region", "\033[2;3r\033[1;1Ha\033[2;1Hb\033[3;1Hc\033[4;1Hd\033[2;1H\033[M",
     {"a", "c", "", "d"}, 1, 0},
    {"IL outside the region does nothing", "\033[2;3r\033[1;1Ha\033[1;1H\033[L", {"a"}, 0, 0},
    {"origin mode counts rows from the top margin", "\033[2;3r\033[?6h\033[1;1HX", {"", "X"}, 1, 1},
    {"origin mode keeps the cursor in the region", "\033[2;3r\033[?6h\033[9;1HX", {"", "", "X"}, 2, 1},
    {"CUU stops at the top margin", "\033[2;4r\033[3;1H\033[9AX", {"", "X"}, 1, 1},
    {"CUD below the region runs to the last row", "\033[1;2r\033[3;1H\033[9BX", {"", "", "", "X"}, 3, 1},
    {"wide characters take two cells", "中文", {"中文"}, 0, 4},
    {"a wide character at the margin wraps whole", "012345678中", {"012345678", "中"}, 1, 2},
    {"a wide character that does not fit leaves the last cell alone", "0123456789\r\033[9C中", {"0123456789", "中"}, 1, 2},
    {"without autowrap a wide character finds no room at the margin", "\033[?7l012345678中", {"012345678"}, 0, 9},
    {"overwriting a right half empties the left", "中\033[1;2HX", {".X"}, 0, 2},
    {"overwriting a left half empties the right", "中\033[1;1HX", {"X"}, 0, 1},
    {"emoji take two cells", "😀a", {"😀a"}, 0, 3},
    {"combining marks join the character before", "e\u0301x", {"e\u0301x"}, 0, 2},
    {"a mark at the pending wrap joins the last cell", "012345678e\u0301", {"012345678e\u0301"}, 0, 9},
    {"without autowrap a mark at the margin joins the last cell", "\033[?7l012345678ab\u0301", {"012345678b\u0301"}, 0, 9},
    {"a mark after a wide character joins it", "中\u0301", {"中\u0301"}, 0, 2},
    {"DEC line drawing", "\033(0lqk\033(Bq", {"┌─┐q"}, 0, 4},
    {"SO shifts to G1, SI back", "\033)0\x0eq\x0fq", {"─q"}, 0, 2},
    {"1049 saves the cursor and shows a clear screen", "main\033[?1049halt", {"....alt"}, 0, 7},
    {"leaving 1049 restores the screen and the cursor", "main\033[?1049halt\033[1;1H\033[?1049l", {"main"}, 0, 4},
    {"47 switches screens without moving the cursor", "main\033[?47hX\033[?47lY", {"main.Y"}, 0, 6},
    {"1047 starts each visit on a clear screen", "\033[?1047hA\033[?1047l\033[?1047h", {}, 0, 1},
    {"EL 0", "abcdefghij\r\n0123456789\033[1;5H\033[K", {"abcd", "0123456789"}, 0, 4},
    {"EL 1", "abcdefghij\033[1;5H\033[1K", {".....fghij"}, 0, 4},
    {"EL 2", "abcdefghij\033[1;5H\033[2K", {}, 0, 4},
    {"ED 0", "abcdefghij\r\n0123456789\033[1;5H\033[J", {"abcd"}, 0, 4},
    {"ED 1", "abcdefghij\r\n0123456789\033[2;5H\033[1J", {"", ".....56789"}, 1, 4},
    {"ED 2 keeps the cursor", "abc\r\ndef\033[2J", {}, 1, 3},
    {"ICH", "abcdef\033[1;2H\033[2@", {"a..bcdef"}, 0, 1},
    {"ICH pushes cells off the right edge", "0123456789\033[1;1H\033[3@", {"...0123456"}, 0, 0},
    {"DCH", "abcdef\033[1;2H\033[2P", {"adef"}, 0, 1},
    {"ECH", "abcdef\033[1;2H\033[2X", {"a..def"}, 0, 1},
    {"insert mode shifts the line, replace mode overwrites", "abc\033[1;1H\033[4hX\033[4lY", {"XYbc"}, 0, 2},
    {"tab stops every eight columns", "a\tb", {"a.......b"}, 0, 9},
    {"tab without a further stop goes to the last column", "\033[1;9H\tX", {".........X"}, 0, 9},
    {"HTS and TBC", "\033[3g\033[1;4H\033H\r\tX", {"...X"}, 0, 4},
    {"CBT", "\033[1;10H\033[ZX", {"........X"}, 0, 9},
    {"DECSC and DECRC", "\033[2;3H\0337\033[1;1H\0338X", {"", "..X"}, 1, 3},
    {"CSI s and u", "\033[2;3H\033[s\033[1;1H\033[uX", {"", "..X"}, 1, 3},
    {"RIS clears the screen and the modes", "abc\033[?7l\033c0123456789X", {"0123456789", "X"}, 1, 1},
    {"DECSTR keeps the screen and turns autowrap back on", "\033[?7labc\033[!p0123456X", {"abc0123456", "X"}, 1, 1},
    {"REP repeats the last character", "a\033[3b", {"aaaa"}, 0, 4},
    {"DECALN fills the screen", "\033#8", {"EEEEEEEEEE", "EEEEEEEEEE", "EEEEEEEEEE", "EEEEEEEEEE"}, 0, 0},
    {"SU", "a\r\nb\r\nc\r\nd\033[S", {"b", "c", "d"}, 3, 1},
    {"SD", "a\r\nb\r\nc\r\nd\033[T", {"", "a", "b", "c"}, 3, 1},
    {"VPA and CHA", "\033[3dX\033[5GY", {"", "", "X...Y"}, 2, 5},
    {"HVP", "\033[3;4fX", {"", "", "...X"}, 2, 4},
    {"LNM makes LF return", "\033[20habc\ndef", {"abc", "def"}, 1, 3},
    {"VT and FF are line feeds", "a\x0b" "b\x0c" "c", {"a", ".b", "..c"}, 2, 3},
};

// GoogleTest finds this through the argument's namespace, so it must stay beside ScreenCase. It
// puts the readable name into failure output, where the test's own name is just an index.
void PrintTo(const ScreenCase &c, std::ostream *os)
{
    *os << c.name;
}

class TermScreenTest : public testing::TestWithParam<ScreenCase>
{
};

TEST_P(TermScreenTest, SequencesDrawTheScreen)
{
    const ScreenCase &c = GetParam();
    // Columns come before rows here, while screenCell and the cursor sequences take the row first.
    TerminalEmulator term(10, 4, 10);
    feedBytes(term, QByteArrayView(c.input));
    // The joined rows go into the failure message, a blank row showing as nothing between two
    // bars.
    EXPECT_EQ(screenRows(term), c.rows) << screenRows(term).join('|').toStdString();
    EXPECT_EQ(term.cursor().row, c.cursorRow);
    EXPECT_EQ(term.cursor().col, c.cursorCol);
}

// GoogleTest takes only letters, digits and underscores in these names and the case names have
// spaces, so the index stands in. Inserting a case renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(Table, TermScreenTest, testing::ValuesIn(ScreenCases),
                         [](const testing::TestParamInfo<ScreenCase> &info) { return std::to_string(info.index); });

TEST(TermScreen, AlternateScreenInAndOut)
{
    TerminalEmulator term(10, 4, 10);
    feedBytes(term, "one\r\ntwo");
    feedBytes(term, "\033[?1049h");
    EXPECT_TRUE(term.altScreenActive());
    EXPECT_EQ(term.totalRows(), 4) << "the alternate screen has no scrollback";
    // Five line feeds from the top row: three reach the last row and two scroll "full" and
    // "screen" off. On the main screen those rows would go to scrollback; here the total has to
    // stay at 4.
    feedBytes(term, "\033[Hfull\r\nscreen\r\n\r\n\r\n\r\n");
    EXPECT_EQ(term.totalRows(), 4);
    feedBytes(term, "\033[?1049l");
    EXPECT_FALSE(term.altScreenActive());
    EXPECT_EQ(screenRows(term), (QStringList{"one", "two"}));
}

TEST(TermScreen, CursorVisibilityFollowsDectcem)
{
    TerminalEmulator term(10, 4, 10);
    feedBytes(term, "\033[?25l");
    EXPECT_FALSE(term.cursor().visible);
    feedBytes(term, "\033[?25h");
    EXPECT_TRUE(term.cursor().visible);
    // RIS must bring a hidden cursor back, so it is hidden first in the same chunk.
    feedBytes(term, "\033[?25l\033c");
    EXPECT_TRUE(term.cursor().visible);
}

TEST(TermScreen, ErasingUsesTheCurrentBackground)
{
    TerminalEmulator term(10, 4, 10);
    // "abc" is written before the colour is set. The cursor then goes to column 1 and EL 0 erases
    // columns 1 to 9 in colour 4, while the a in column 0 keeps the default background.
    feedBytes(term, "abc\033[44m\033[1;2H\033[K");
    EXPECT_TRUE(term.screenCell(0, 0).bg.isDefault());
    for (int col = 1; col < 10; ++col)
        EXPECT_EQ(term.screenCell(0, col).bg, TermColor::indexed(4)) << col;
    // A line feed on the last row scrolls the screen, and column 5 of the new row serves as a
    // sample of its fill.
    feedBytes(term, "\033[4;1H\n");
    EXPECT_EQ(term.screenCell(3, 5).bg, TermColor::indexed(4)) << "a scrolled-in row takes the background too";
}

// Measures width by how far the cursor moves, as the table of expected rows can't tell a narrow
// character from a wide one by its text.
TEST(TermScreen, CharacterWidths)
{
    const struct
    {
        char32_t ch;
        int width;
    } cases[] = {
        {U'A', 1},     {0x00E9, 1},  {0x0301, 0},  {0x200B, 0},  {0xFE0F, 0},  {0x1160, 0},
        {0x4E2D, 2},   {0xAC00, 2},  {0x30C6, 2},  {0xFF21, 2},  {0x3000, 2},  {0x20000, 2},
        {0x1F600, 2},  {0x2713, 1},  {0x2500, 1},  {0x00AD, 1},
    };
    for (const auto &c : cases) {
        TerminalEmulator term(10, 2, 0);
        // The x gives zero-width marks a cell to join and moves the cursor to column 1, hence the
        // minus one below: 中 ends at column 3, which makes 2, and U+0301 stays at 1, which makes
        // 0. Ten columns leave room, so no wrap disturbs the sum.
        term.writeText(QStringLiteral("x") + QString::fromUcs4(&c.ch, 1));
        EXPECT_EQ(term.cursor().col - 1, c.width) << std::hex << uint32_t(c.ch);
    }
}

// A wide character is stored in its left cell with width 2. The cell to its right is a
// continuation of width 0, so the widths along a row still add up to the columns used.
TEST(TermScreen, WideCellsCarryTheirFlags)
{
    TerminalEmulator term(10, 4, 10);
    feedBytes(term, "a中");
    EXPECT_EQ(term.screenCell(0, 0).width(), 1);
    EXPECT_EQ(term.screenCell(0, 1).width(), 2);
    EXPECT_EQ(term.screenCell(0, 1).ch, U'中');
    EXPECT_TRUE(term.screenCell(0, 2).isContinuation());
    EXPECT_EQ(term.screenCell(0, 2).width(), 0);
}

} // namespace
