/*
 * Checks what resizing does to text, cursor and selection. Each table row writes text at one size,
 * applies one or more resizes, and compares the whole buffer and the cursor's place in it. Rows
 * that wrapped by themselves are joined and split again at the new width, while line breaks sent
 * by the program stay. Separate tests cover typing after a resize, the alternate screen and the
 * selection.
 */
#include "core/term/terminal_emulator.h"
#include "support/term_feed.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace {

// Includes the scrollback, so a row that was lost or duplicated there shows up as well.
QStringList bufferRows(const TerminalEmulator &term)
{
    QStringList rows;
    for (int row = 0; row < term.totalRows(); ++row)
        rows << term.rowText(row);
    return rows;
}

struct Size
{
    int cols;
    int rows;
};

struct ReflowCase
{
    const char *name;
    Size size;
    int scrollback;
    const char *bytes;
    std::vector<Size> resizes;
    QStringList rows; // the whole buffer, oldest first
    int cursorRow;    // buffer row
    // After text that fills a row this is the last column, not one past it: the wrap is still
    // pending, as with "KLMNO" at width 5 and column 4.
    int cursorCol;
};

// A wide character is never split: at width 5 "abcd" leaves one cell, so the next character starts
// a new row. In the last row "abcdefgh" becomes four rows of two, but two screen rows and one of
// scrollback hold three, so "ab" leaves. In the row before it the cursor is put on 'n', and is
// still on 'n' after "klmno" has moved down.
const ReflowCase ReflowCases[] = {
    {"a wrapped line narrows", {10, 4}, 0, "abcdefghijKLMNO", {{5, 4}},
     {"abcde", "fghij", "KLMNO", ""}, 2, 4},
    {"a wrapped line widens", {5, 4}, 0, "abcdefghijKL", {{10, 4}}, {"abcdefghij", "KL", "", ""}, 1, 2},
    {"program line breaks stay", {10, 4}, 0, "abc\r\ndef", {{5, 4}}, {"abc", "def", "", ""}, 1, 3},
    {"a full row wraps when narrowed", {10, 3}, 0, "0123456789", {{5, 3}}, {"01234", "56789", ""}, 1, 4},
    {"wide characters move past the new margin", {10, 3}, 0, "abcd中文字", {{5, 3}}, {"abcd", "中文", "字"}, 2, 2},
    {"wide characters join again", {10, 3}, 0, "abcd中文字", {{5, 3}, {10, 3}}, {"abcd中文字", "", ""}, 0, 9},
    {"narrow and widen back give the original rows", {12, 4}, 10, "one two three four\r\nfive",
     {{5, 4}, {7, 4}, {12, 4}}, {"one two thre", "e four", "five", ""}, 2, 4},
    {"scrollback rewraps too", {10, 2}, 10, "0123456789abcdefghij\r\nxy", {{5, 2}},
     {"01234", "56789", "abcde", "fghij", "xy"}, 4, 2},
    {"the cursor stays on its character", {10, 3}, 0, "abcdefghijklmno\033[2;4H", {{5, 3}},
     {"abcde", "fghij", "klmno"}, 2, 3},
    {"rows beyond the scrollback leave", {4, 2}, 1, "abcdefgh", {{2, 2}}, {"cd", "ef", "gh"}, 2, 1},
};

class TermReflowTest : public testing::TestWithParam<ReflowCase>
{
};

TEST_P(TermReflowTest, LinesWrapAgainAtTheNewWidth)
{
    const ReflowCase &c = GetParam();
    TerminalEmulator term(c.size.cols, c.size.rows, c.scrollback);
    feedBytes(term, c.bytes);
    // The sizes are applied in turn to the same terminal, so any loss in one step would show after
    // the last.
    for (const Size &size : c.resizes)
        term.resize(size.cols, size.rows);
    EXPECT_EQ(bufferRows(term), c.rows);
    EXPECT_EQ(term.cursorBufferRow(), c.cursorRow);
    EXPECT_EQ(term.cursor().col, c.cursorCol);
}

INSTANTIATE_TEST_SUITE_P(Table, TermReflowTest, testing::ValuesIn(ReflowCases),
                         [](const testing::TestParamInfo<ReflowCase> &info) { return std::to_string(info.index); });

TEST(TermReflow, TypingGoesOnAfterTheCursorsCharacter)
{
    TerminalEmulator term(10, 3, 0);
    // Fills the row exactly, leaving the cursor on the last column with its wrap pending.
    feedBytes(term, "0123456789");
    term.resize(4, 3);
    feedBytes(term, "X");
    EXPECT_EQ(bufferRows(term), (QStringList{"0123", "4567", "89X"})) << "a pending wrap still wraps";
    // At 20 columns the three rows join again, and 'Y' must follow the 'X' typed at the narrow
    // width.
    term.resize(20, 3);
    feedBytes(term, "Y");
    EXPECT_EQ(term.rowText(0), "0123456789XY");
}

TEST(TermReflow, TheAlternateScreenIsCutAndTheMainScreenRewrappedUnderIt)
{
    TerminalEmulator term(10, 3, 0);
    feedBytes(term, "abcdefghijkl\033[?1049h\033[Hxxxxxxxxxx");
    term.resize(5, 3);
    // The ten characters are cut to five, with no second row made of the rest.
    EXPECT_EQ(bufferRows(term), (QStringList{"xxxxx", "", ""}));
    // Leaving the alternate screen restores the cursor saved on entry. It stood after "kl" in row
    // 1 and must now be in row 2, or 'Z' would land elsewhere.
    feedBytes(term, "\033[?1049lZ");
    EXPECT_EQ(bufferRows(term), (QStringList{"abcde", "fghij", "klZ"})) << "the saved cursor moved with its text";
}

TEST(TermReflow, ANewWidthClearsTheSelectionANewHeightKeepsIt)
{
    TerminalEmulator term(10, 3, 10);
    feedBytes(term, "abcdefghijkl");
    term.setSelection({0, 2}, {1, 1});
    term.resize(10, 4);
    // Both ends are included, and the wrapped rows are joined without a line break.
    EXPECT_EQ(term.selectedText(), "cdefghijkl");
    term.resize(5, 4);
    EXPECT_FALSE(term.selection());
}

} // namespace
