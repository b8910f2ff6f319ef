/*
 * Drives a terminal emulator with text and escape sequences and checks the buffer behind it:
 * scrollback and screen as one list of rows, wrapped lines, resizing, selection and the record of
 * changed lines. Tests build a small terminal from columns, rows and scrollback size, feed it,
 * then read rows or cells back. Buffer rows count from the oldest kept row, so they shift when old
 * rows drop out, while the change record uses line numbers that do not shift.
 */
#include "core/term/terminal_emulator.h"
#include "recording_events.h"
#include "support/term_feed.h"

#include <gtest/gtest.h>

#include <QStringList>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Rows "0", "1", ... "count-1", one per line, the cursor after the last.
QByteArray numberedLines(int count)
{
    // No line break follows the last number, so the cursor stays on its row and no blank row is
    // added.
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += (i ? "\r\n" : "") + QByteArray::number(i);
    return bytes;
}

QStringList bufferRows(const TerminalEmulator &term)
{
    QStringList rows;
    for (int row = 0; row < term.totalRows(); ++row)
        rows << term.rowText(row);
    return rows;
}

TEST(TermBuffer, ScrollbackAndScreenAreOneBufferOldestFirst)
{
    TerminalEmulator term(10, 4, 10);
    feedBytes(term, numberedLines(30));
    // 10 scrollback rows plus 4 screen rows keep 14 of the 30 lines, so the oldest left is 30 - 14
    // = 16.
    EXPECT_EQ(term.totalRows(), 14);
    EXPECT_EQ(term.screenTop(), 10);
    EXPECT_EQ(term.rowText(0), "16");
    EXPECT_EQ(term.rowText(13), "29");
    EXPECT_EQ(term.cursorBufferRow(), 13);
}

TEST(TermBuffer, ScrollRegionsAtTheTopFeedTheScrollbackOthersDoNot)
{
    TerminalEmulator term(10, 4, 10);
    // The line feed at the bottom of region 1-3 pushes "a" into scrollback, while "d" below the
    // region stays put.
    feedBytes(term, "a\r\nb\r\nc\r\nd\033[1;3r\033[3;1H\n");
    EXPECT_EQ(bufferRows(term), (QStringList{"a", "b", "c", "", "d"}));
    // Region 2-3 starts below the top, so the "c" it scrolls out is lost and the buffer stays at
    // five rows.
    feedBytes(term, "\033[2;3r\033[3;1H\n");
    EXPECT_EQ(bufferRows(term), (QStringList{"a", "b", "", "", "d"}));
}

TEST(TermBuffer, WrappedRowsJoinInTheBufferText)
{
    TerminalEmulator term(5, 4, 10);
    // The tab stops at the last of 5 columns, so "x" lands in column 4; buffer text fills the gap
    // with spaces.
    feedBytes(term, "abcdefg\r\nhi\r\n\tx");
    EXPECT_TRUE(term.wrapsToNext(0));
    EXPECT_FALSE(term.wrapsToNext(1));
    EXPECT_EQ(term.bufferText(), "abcdefg\nhi\n    x");
    EXPECT_EQ(term.rowText(3), "x") << "row text: unwritten cells give nothing";
    feedBytes(term, "\033[1;1H\033[2K");
    EXPECT_FALSE(term.wrapsToNext(0)) << "an erased row no longer continues";
}

TEST(TermBuffer, LineTextMapsOffsetsToCells)
{
    TerminalEmulator term(10, 2, 0);
    feedBytes(term, "a中b\033[1;8Hz\033[2;1He\u0301!");
    // The wide character covers columns 1 and 2, so "b" is in 3, and the unwritten columns 4 to 6
    // add no text. A column past the last character maps to the text length, 4.
    const TermLineText first = term.lineText(0);
    EXPECT_EQ(first.text, u"a中bz"_qs);
    EXPECT_EQ(first.columns, (QList<int>{0, 1, 3, 7}));
    EXPECT_EQ(first.offsetOf(7), 3);
    EXPECT_EQ(first.offsetOf(8), 4);
    // The combining mark is a text unit of its own but shares column 0 with its letter.
    const TermLineText second = term.lineText(1);
    EXPECT_EQ(second.text, u"e\u0301!"_qs);
    EXPECT_EQ(second.columns, (QList<int>{0, 0, 1}));
}

TEST(TermBuffer, ClearEmptiesScreenAndScrollbackAndHomesTheCursor)
{
    TerminalEmulator term(10, 4, 10);
    feedBytes(term, numberedLines(20));
    term.setSelection({0, 0}, {1, 1});
    term.clear();
    EXPECT_EQ(term.totalRows(), 4);
    EXPECT_EQ(term.bufferText(), "\n\n\n");
    EXPECT_EQ(term.cursor().row, 0);
    EXPECT_EQ(term.cursor().col, 0);
    EXPECT_FALSE(term.selection());
}

TEST(TermBuffer, ResizeKeepsTheContent)
{
    TerminalEmulator term(10, 4, 10);
    RecordingEvents events;
    term.addListener(events);
    const QList<std::pair<int, int>> &sizes = events.sizes;
    feedBytes(term, "a\r\nb\r\nc\r\nd");

    term.resize(10, 2);
    EXPECT_EQ(bufferRows(term), (QStringList{"a", "b", "c", "d"})) << "the top rows went into scrollback";
    EXPECT_EQ(term.screenTop(), 2);
    EXPECT_EQ(term.cursor().row, 1);

    term.resize(10, 4);
    EXPECT_EQ(term.screenTop(), 0) << "a taller screen takes them back";
    EXPECT_EQ(term.cursor().row, 3);

    feedBytes(term, "\033[4;1H\033[2K\033[2;1H");
    term.resize(10, 3);
    EXPECT_EQ(bufferRows(term), (QStringList{"a", "b", "c"})) << "a blank row below the cursor goes first";
    EXPECT_EQ(term.cursor().row, 1);

    // Ten digits fill the row: width 4 gives 0123, 4567, 89, and width 6 joins them again into
    // 012345, 6789.
    feedBytes(term, "\033[1;1H\033[K0123456789");
    term.resize(4, 3);
    term.resize(6, 3);
    EXPECT_EQ(term.rowText(0), "012345") << "the line was wrapped again at each width";
    EXPECT_EQ(term.cols(), 6);

    // The size is unchanged, so no sixth event is recorded.
    term.resize(6, 3);
    EXPECT_EQ(sizes, (QList<std::pair<int, int>>{{10, 2}, {10, 4}, {10, 3}, {4, 3}, {6, 3}}));
}

TEST(TermBuffer, ResizeWithTheAlternateScreenKeepsTheMainScreen)
{
    TerminalEmulator term(10, 4, 10);
    feedBytes(term, "a\r\nb\033[?1049h\033[Hx");
    term.resize(8, 3);
    // Three rows in total: the alternate screen brings no scrollback with it.
    EXPECT_EQ(bufferRows(term), (QStringList{"x", "", ""}));
    feedBytes(term, "\033[?1049l");
    EXPECT_EQ(term.rowText(0), "a");
    EXPECT_EQ(term.rowText(1), "b");
}

TEST(TermBuffer, CutWideCharacterAtTheNewEdgeLeavesNoHalf)
{
    TerminalEmulator term(4, 2, 0);
    // The wide character takes columns 2 and 3, and the new width has room for just the first of
    // them.
    feedBytes(term, "ab中");
    term.resize(3, 2);
    EXPECT_EQ(term.rowText(0), "ab");
    EXPECT_FALSE(term.cell(0, 2).has(TermCell::Wide));
}

TEST(TermBuffer, SelectionTextFollowsWrapsAndEnds)
{
    TerminalEmulator term(5, 4, 10);
    feedBytes(term, "abcdefg\r\nhij\r\nklm");
    // Both ends are included and may come in either order. Rows 0 and 1 are one wrapped line, so
    // no break joins them. Column 5 lies past the last column and acts as the end of the row.
    const struct
    {
        TermCellPos from;
        TermCellPos to;
        QString text;
    } cases[] = {
        {{0, 1}, {1, 1}, "bcdefg"},
        {{1, 1}, {0, 1}, "bcdefg"},
        {{0, 3}, {3, 0}, "defg\nhij\nk"},
        {{3, 0}, {3, 5}, "klm"},
        {{2, 0}, {3, 5}, "hij\nklm"},
        {{3, 2}, {3, 2}, "m"},
    };
    for (const auto &c : cases) {
        term.setSelection(c.from, c.to);
        EXPECT_EQ(term.selectedText(), c.text) << c.text.toStdString();
    }
    term.clearSelection();
    EXPECT_EQ(term.selectedText(), term.bufferText()) << "no selection: the whole buffer";
}

TEST(TermBuffer, SelectionStaysOnItsTextWhileLinesScrollAway)
{
    TerminalEmulator term(10, 3, 5);
    // Eight rows fill the 5 scrollback and 3 screen rows exactly, so from here on a new line drops
    // an old row.
    feedBytes(term, numberedLines(8));
    ASSERT_EQ(term.rowText(0), "0");
    term.setSelection({2, 0}, {3, 0});
    // Two rows leave the buffer, so the selection moves from rows 2-3 to rows 0-1.
    feedBytes(term, "\r\n8\r\n9");
    EXPECT_EQ(term.rowText(0), "2");
    ASSERT_TRUE(term.selection());
    EXPECT_EQ(term.selection()->start, (TermCellPos{0, 0}));
    EXPECT_EQ(term.selectedText(), "2\n3");
    feedBytes(term, "\r\n10");
    EXPECT_EQ(term.selectedText(), "3") << "the part that left the buffer is gone";
    feedBytes(term, "\r\n11");
    EXPECT_FALSE(term.selection());
}

TEST(TermBuffer, SelectionIsClearedWhenTheScreenSwitches)
{
    TerminalEmulator term(10, 3, 5);
    feedBytes(term, "abc");
    term.setSelection({0, 0}, {0, 2});
    feedBytes(term, "\033[?1049h");
    EXPECT_FALSE(term.selection());
}

TEST(TermBuffer, WordSelection)
{
    TerminalEmulator term(8, 3, 0);
    // Eight columns split the path into "/usr/" and "lib", and a click on either row must select
    // it whole. Column 1 of row 2 is the right half of a wide character. The comma is selected
    // alone, and neighbouring spaces form a run.
    feedBytes(term, "ls /usr/lib  a,b\r\n中文 x");
    const struct
    {
        TermCellPos at;
        QString text;
    } cases[] = {
        {{0, 0}, "ls"},
        {{0, 5}, "/usr/lib"},
        {{1, 0}, "/usr/lib"},
        {{1, 3}, "  "},
        {{1, 6}, ","},
        {{2, 1}, "中文"},
        {{2, 5}, "x"},
    };
    for (const auto &c : cases) {
        term.selectWord(c.at);
        EXPECT_EQ(term.selectedText(), c.text) << c.at.row << "," << c.at.col;
    }
}

TEST(TermBuffer, CellColourOverridesLastUntilTheCellIsWritten)
{
    TerminalEmulator term(10, 2, 0);
    RecordingEvents view;
    term.addListener(view);
    feedBytes(term, "\033[41mabc\033[m");
    // Starts the record afresh, so writing "abc" does not count as a change below.
    term.rearm(view);
    term.setCellColors(0, 1, TermColor::fromArgb(0xFF55A9D3), TermColor::fromArgb(0));
    EXPECT_EQ(term.cell(0, 1).fg, TermColor::rgb(0x55A9D3));
    EXPECT_TRUE(term.cell(0, 1).bg.isDefault()) << "alpha 0 is the default background";
    EXPECT_EQ(term.cell(0, 1).ch, U'b');
    EXPECT_EQ(term.changedLines(view).cellLines, std::vector<uint64_t>{0});
    EXPECT_FALSE(term.changedLines(view).textChanged()) << "a colour is no new text";
    // Writing the cell replaces the override with the current text colour.
    feedBytes(term, "\033[1;2H\033[32mB");
    EXPECT_EQ(term.cell(0, 1).fg, TermColor::indexed(2));
}

// A listener's record names the lines whose cells changed, and keeps none that left the screen.
TEST(TermBuffer, TheRecordNamesTheChangedLines)
{
    TerminalEmulator term(10, 4, 10);
    RecordingEvents view;
    term.addListener(view);
    term.rearm(view);
    EXPECT_TRUE(term.changedLines(view).isEmpty());
    // Row 3 is written first, yet the record lists the lines by number.
    feedBytes(term, "\033[3;1Hx\033[1;1Hy");
    EXPECT_EQ(term.changedLines(view).cellLines, (std::vector<uint64_t>{0, 2}));
    feedBytes(term, "\033[4;1H\n\n\n");
    EXPECT_EQ(term.droppedLines() + uint64_t(term.screenTop()), 3u);
    EXPECT_EQ(term.changedLines(view).cellLines, (std::vector<uint64_t>{4, 5, 6})) << "line 2 left the screen";
}

TEST(TermBuffer, RepeatIsCappedAtOneScreenOfCells)
{
    TerminalEmulator term(10, 5, 1000);
    // One screen is 50 cells, so with the first letter 51 are written: five full rows and the
    // start of a sixth.
    feedBytes(term, "a\033[999999b");
    EXPECT_LE(term.totalRows(), 2 * term.rows()) << "the repeat scrolled far more than one screen";
    EXPECT_EQ(term.rowText(term.screenTop() + 3), "aaaaaaaaaa") << "yet the screen is full of it";
}

TEST(TermBuffer, ResizeIsClampedToTheLargestScreen)
{
    TerminalEmulator term(80, 24, 1000);
    RecordingEvents events;
    term.addListener(events);
    const QList<std::pair<int, int>> &sizes = events.sizes;
    // Listeners get one event, with the clamped size and not the requested one.
    term.resize(100000, 100000);
    EXPECT_EQ(term.cols(), TerminalEmulator::MaxCols);
    EXPECT_EQ(term.rows(), TerminalEmulator::MaxRows);
    EXPECT_EQ(sizes, (QList<std::pair<int, int>>{{TerminalEmulator::MaxCols, TerminalEmulator::MaxRows}}));
    EXPECT_EQ(TerminalEmulator(100000, 100000, 0).cols(), TerminalEmulator::MaxCols);
}

// The i-th of many distinct clusters: a letter with two combining marks.
QString distinctCluster(int i)
{
    // The letter changes fastest, then the first mark, then the second, so 26 * 112 * 112 = 326144
    // clusters come before a repeat. For example, 27 gives "b" with U+0301 and U+0300.
    return QString(QChar(u'a' + i % 26)) + QChar(0x0300 + (i / 26) % 112) + QChar(0x0300 + (i / 26 / 112) % 112);
}

QString cellText(const TerminalEmulator &term, int row, int col)
{
    const std::u32string_view chars = term.cellChars(term.cell(row, col));
    return QString::fromUcs4(chars.data(), qsizetype(chars.size()));
}

TEST(TermBuffer, CombiningMarksStillCombineAfterTheirClustersScrolledAway)
{
    // Row 1 stays; rows 2-3 scroll more distinct clusters through than the pool can name at once.
    TerminalEmulator term(64, 3, 0);
    const QString kept = QStringLiteral("e\u0301\u0302");
    term.writeText(kept + QStringLiteral("\033[2;3r\033[3;1H"));
    // 1094 rounds of 64 clusters, a full row each time, make 70016.
    for (int i = 0; i < 70000; i += 64) {
        QString text;
        for (int j = i; j < i + 64; ++j)
            text += distinctCluster(j);
        term.writeText(text + QStringLiteral("\r\n"));
    }
    EXPECT_EQ(cellText(term, 0, 0), kept) << "a cluster still on screen keeps its text";
    // The loop never uses this mark, so a new cluster has to be stored after all that scrolling.
    term.writeText(QStringLiteral("\033[2;1Hx\u20D0"));
    EXPECT_EQ(cellText(term, 1, 0), QStringLiteral("x\u20D0"));
    term.writeText(QStringLiteral("\033cy\u20D1"));
    EXPECT_EQ(cellText(term, 0, 0), QStringLiteral("y\u20D1")) << "and after a reset";
}

#if defined(__GLIBC__)
TEST(TermBuffer, FullScrollbackAtTwoHundredColumnsStaysUnderTenMegabytes)
{
    // Taken before the terminal exists, so the difference leaves out earlier allocations.
    const size_t before = mallinfo2().uordblks;
    TerminalEmulator term(200, 50, 1000);
    const QByteArray line = QByteArray(199, 'x') + "\r\n";
    // 1200 lines exceed the 1050 rows kept, so the scrollback is full when measured. Ten megabytes
    // over 210000 cells allow about 50 bytes a cell.
    for (int i = 0; i < 1200; ++i)
        feedBytes(term, line);
    ASSERT_EQ(term.totalRows(), 1050);
    EXPECT_LT(mallinfo2().uordblks - before, size_t(10) * 1024 * 1024);
}
#endif

} // namespace
