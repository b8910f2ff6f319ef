/*
 * Feeds escape sequences to the terminal and reads the result back from the pixels the view
 * paints. The second half is about economy: how many rows are laid out again per frame, when the
 * frame clock runs, and what becomes of both when views and terminals are swapped or closed.
 * laidOutRows() is a running total, so tests note it once settled and compare differences.
 * picture() forces a frame, whereas a bare grab() shows what the view's own clock has already
 * taken in.
 */
#include "view/terminal/terminal_view_fixture.h"
#include "support/term_feed.h"

namespace {

using TerminalViewPaint = TerminalViewFixture;

TEST_F(TerminalViewPaint, CellsPaintInTheirColours)
{
    // Columns 0 and 1 are red, 2 is plain, 3 holds the X on blue, 4 is plain and 5 has the 24-bit
    // colour: 10, 200, 30 is 0A, C8, 1E in hex. Entry 21 is 16 + 5, the full blue step of the
    // colour cube that starts at 16.
    feedBytes(term, "\033[41m  \033[0m \033[48;5;21mX\033[0m \033[48;2;10;200;30m \033[0m");
    const QImage image = picture();
    struct Case
    {
        const char *name;
        int col;
        QRgb expected;
    };
    const Case cases[] = {
        {"palette red background", 1, theme().palette(1)},
        {"untouched cell keeps the theme background", 2, theme().background()},
        {"256-colour cube entry 21 (pure blue)", 3, 0xFF0000FF},
        {"24-bit background", 5, 0xFF0AC81E},
    };
    // One pixel in from the corner, where the X does not reach.
    for (const Case &c : cases)
        EXPECT_EQ(image.pixel(cellRect(0, c.col).topLeft() + QPoint(1, 1)), c.expected) << c.name;
}

// Pixels of the area in exactly this colour.
int pixelsOf(const QImage &image, const QRect &area, QRgb color)
{
    // Blended pixels at the edges of a glyph do not match; a hit needs a pixel painted in the full
    // colour.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == color;
    }
    return count;
}

TEST_F(TerminalViewPaint, BoldBasicColoursAreDrawnBright)
{
    // The three letters stand in columns 0, 2 and 4. Bright colours lie eight entries above the
    // basic ones, so red 1 becomes 9.
    feedBytes(term, "\033[1;31mM\033[0m \033[31mM\033[0m \033[1;38;5;1mM");
    const QImage image = picture();
    const QRgb red = theme().palette(1);
    const QRgb brightRed = theme().palette(9);
    ASSERT_NE(red, brightRed);
    EXPECT_GT(pixelsOf(image, cellRect(0, 0), brightRed), 0);
    EXPECT_EQ(pixelsOf(image, cellRect(0, 0), red), 0);
    EXPECT_GT(pixelsOf(image, cellRect(0, 2), red), 0) << "not bold: the colour itself";
    EXPECT_GT(pixelsOf(image, cellRect(0, 4), brightRed), 0) << "palette entry 1 chosen by number brightens as well";
}

TEST_F(TerminalViewPaint, ReverseVideoSwapsTheDefaultColoursOfTheWholeScreen)
{
    feedBytes(term, "\033[41m \033[0m");
    feedBytes(term, "\033[?5h");
    QImage image = picture();
    // This cell was not written to, so it shows the swapped default background, which is the
    // theme's text colour.
    EXPECT_EQ(image.pixel(cellRect(3, 3).center()), theme().foreground());
    EXPECT_EQ(image.pixel(cellRect(0, 0).center()), theme().palette(1)) << "chosen colours stay";
    feedBytes(term, "\033[?5l");
    image = picture();
    EXPECT_EQ(image.pixel(cellRect(3, 3).center()), theme().background());
}

TEST_F(TerminalViewPaint, BlinkingTextBlinksAndItsClockRestsWithoutIt)
{
    feedBytes(term, "\033[5mB\033[0m steady");
    EXPECT_GT(inkIn(picture(), cellRect(0, 0)), 0);
    EXPECT_TRUE(view->blinkClockRunning());
    // Repeats the grab while the event loop runs, so the change comes from the view's blink clock.
    // The cursor stands behind "steady" and adds no ink to the cell.
    QTRY_COMPARE_WITH_TIMEOUT(inkIn(view->grab().toImage(), cellRect(0, 0)), 0, 5000);
    EXPECT_GT(inkIn(view->grab().toImage(), cellRect(0, 2)), 0) << "steady text stays";
    QTRY_VERIFY_WITH_TIMEOUT(inkIn(view->grab().toImage(), cellRect(0, 0)) > 0, 5000);

    // Erases the line with the blinking letter; the next frame finds none and the clock can stop.
    feedBytes(term, "\033[H\033[2K");
    picture();
    EXPECT_FALSE(view->blinkClockRunning());
}

TEST_F(TerminalViewPaint, WideCharactersCoverTwoCellsAndTheNextCellStaysOnTheGrid)
{
    // The three bytes are one character two cells wide, so it covers columns 0 and 1 of the second
    // row and the x goes to column 2.
    feedBytes(term, "\033[2;1H\033[44m\xe4\xb8\xad\033[0mx");
    const QImage image = picture();
    EXPECT_EQ(image.pixel(cellRect(1, 1).center()), theme().palette(4)) << "right half takes the colour";
    EXPECT_EQ(image.pixel(cellRect(1, 1).bottomRight()), theme().palette(4));
    EXPECT_GT(inkIn(image, cellRect(1, 2)), 0) << "x is drawn in the third cell";
    // Hides the cursor, which would otherwise stand in column 4 after the two wide characters and
    // count as ink there.
    feedBytes(term, "\033[?25l\033[3;1H\xe4\xb8\xad\xe4\xb8\xad");
    const QImage glyphs = picture();
    EXPECT_GT(inkIn(glyphs, cellRect(2, 1)), 0) << "the glyph reaches into its second cell";
    EXPECT_GT(inkIn(glyphs, cellRect(2, 2, 2)), 0);
    EXPECT_EQ(inkIn(glyphs, cellRect(2, 4, 2)), 0);
}

TEST_F(TerminalViewPaint, ColourEmojiComeFromTheFallbackFont)
{
    feedBytes(term, "\xf0\x9f\x98\x80");
    const QImage image = picture();
    const QRect cells = cellRect(0, 0, 2);
    bool coloured = false;
    for (int y = cells.top(); y <= cells.bottom() && !coloured; ++y) {
        for (int x = cells.left(); x <= cells.right() && !coloured; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Grey edge pixels have low saturation, so the limit passes strong colours alone.
            coloured = c.saturation() > 150 && c.value() > 150 && c.rgb() != QColor::fromRgb(theme().cursor()).rgb();
        }
    }
    EXPECT_TRUE(coloured) << "a yellow face, not a monochrome glyph";
    EXPECT_EQ(term.cursor().col, 2);
}

TEST_F(TerminalViewPaint, BlockCursorStandsWhereTheTerminalPutsIt)
{
    // Cursor positions in the sequence count from 1: 4;6 is row 3, column 5 here.
    feedBytes(term, "ab\033[4;6H");
    ASSERT_TRUE(view->hasFocus());
    const QImage image = picture();
    EXPECT_EQ(image.pixel(cellRect(3, 5).center()), theme().cursor());
    EXPECT_EQ(image.pixel(cellRect(0, 2).center()), theme().background()) << "no cursor left behind";
    EXPECT_EQ(view->caretRect(), cellRect(3, 5));
    feedBytes(term, "\033[?25l");
    EXPECT_EQ(picture().pixel(cellRect(3, 5).center()), theme().background()) << "hidden by the program";
}

TEST_F(TerminalViewPaint, BackgroundOpacityZeroLeavesTheBackgroundUnpainted)
{
    view->setBackgroundOpacity(0);
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background Qt would fill in, so any opacity found
    // in the image was painted by the view.
    view->render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(image.pixel(cellRect(5, 5).center())), 0);
}

TEST_F(TerminalViewPaint, OnlyRowsWhoseContentChangedAreLaidOutAgain)
{
    writeRows(kRows);
    picture();
    const int settled = view->laidOutRows();
    picture();
    EXPECT_EQ(view->laidOutRows(), settled) << "a repaint of unchanged rows";
    feedBytes(term, "\033[5;1Hchanged");
    picture();
    EXPECT_EQ(view->laidOutRows(), settled + 1) << "one changed row";
    // The line break on the last row scrolls the screen by one. The other rows keep their content
    // at a new position, so the total grows by the new bottom row alone.
    feedBytes(term, "\033[24;1H\r\nnew bottom row");
    picture();
    EXPECT_EQ(view->laidOutRows(), settled + 2) << "a scrolled screen reuses every row that only moved";
    // The comparison view does not have the focus, so the cursor is hidden to keep it from making
    // a difference.
    feedBytes(term, "\033[?25l");
    const QImage cached = picture();
    TerminalView fresh(term);
    fresh.setTheme(theme());
    fresh.resize(view->size());
    EXPECT_EQ(cached, fresh.grab().toImage()) << "reused rows show what a new layout shows";
}

TEST_F(TerminalViewPaint, ManyWritesBetweenFramesLayOutARowOnce)
{
    picture();
    const int settled = view->laidOutRows();
    // The loop does not return to the event loop, so no frame can fall between the writes.
    for (int i = 0; i < 50; ++i)
        feedBytes(term, "\033[1;1H" + QByteArray::number(i));
    // Gives the clock time for a frame of its own; the grab below does not force one.
    QTest::qWait(3 * TermFrameClock::kFrameMs);
    view->grab();
    EXPECT_EQ(view->laidOutRows(), settled + 1);
    EXPECT_EQ(term.rowText(term.screenTop()), "49");
}

// Each view's clock keeps its own record of changes: the frames of one never take a change from the
// other, whichever runs first.
TEST_F(TerminalViewPaint, TwoViewsOnOneTerminalEachSeeEveryChange)
{
    TerminalView second(term);
    second.setTheme(theme());
    second.resize(view->size());
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    // Just one of the views can have the focus, so the cursor must not be part of the comparison.
    feedBytes(term, "\033[?25l");
    writeRows(kRows);
    second.updateFrame();
    second.grab();
    // The first view takes a frame after each of the five changes while the second takes none. The
    // second must then catch up with all five and the scroll in the single frame below.
    for (int row = 2; row < 7; ++row) {
        feedBytes(term, "\033[" + QByteArray::number(row) + ";1Hchanged " + QByteArray::number(row));
        picture();
    }
    feedBytes(term, "\033[24;1H\r\nscrolled");
    picture();
    second.updateFrame();
    EXPECT_EQ(second.grab().toImage(), view->grab().toImage());
    TerminalView fresh(term);
    fresh.setTheme(theme());
    fresh.resize(view->size());
    EXPECT_EQ(second.grab().toImage(), fresh.grab().toImage()) << "what a new layout shows";
}

TEST_F(TerminalViewPaint, TheFrameClockRestsWhileNothingChanges)
{
    // Runs the event loop so that the clock can work off its frames and stop; false means it was
    // still running after two seconds.
    const auto rests = [this] { return QTest::qWaitFor([this] { return !view->frameClockRunning(); }, 2000); };
    picture();
    EXPECT_TRUE(rests());
    const int settled = view->laidOutRows();
    feedBytes(term, "\033[1;1Hwoken");
    // Checked without a wait: the write itself has to start the clock.
    EXPECT_TRUE(view->frameClockRunning());
    EXPECT_TRUE(rests());
    view->grab();
    EXPECT_EQ(view->laidOutRows(), settled + 1) << "the woken frame took the change";
}

// A terminal that changed while another was shown must still wake the clock once it is back.
TEST_F(TerminalViewPaint, ASwitchedBackTerminalStillWakesTheFrameClock)
{
    const auto rests = [this] { return QTest::qWaitFor([this] { return !view->frameClockRunning(); }, 2000); };
    TerminalEmulator other(40, 10, 100);
    view->setTerminal(other);
    view->setTerminal(term);
    // Arrives while the view shows the first terminal, so no frame of this view takes it at that
    // time.
    feedBytes(other, "while hidden");
    EXPECT_TRUE(rests());
    view->setTerminal(other);
    EXPECT_TRUE(rests());
    view->grab();
    const int settled = view->laidOutRows();
    // The write that has to wake the clock again after the hidden change and the switch back.
    feedBytes(other, "\033[1;1Hback");
    EXPECT_TRUE(view->frameClockRunning());
    EXPECT_TRUE(rests());
    view->grab();
    EXPECT_EQ(view->laidOutRows(), settled + 1);
}

TEST_F(TerminalViewPaint, AnotherTerminalIsShownSizedToTheViewInTheViewsTheme)
{
    feedBytes(term, "\033[41m \033[0m");
    TerminalEmulator other(40, 10, 100);
    // The same cell is red in the first terminal and blue here, so its pixel tells which of them
    // is painted.
    feedBytes(other, "\033[?25l\033[44m \033[0m");
    view->setTerminal(other);
    EXPECT_EQ(other.cols(), kCols);
    EXPECT_EQ(other.rows(), kRows);
    const QImage image = picture();
    EXPECT_EQ(image.pixel(cellRect(0, 0).topLeft() + QPoint(1, 1)), theme().palette(4));
    EXPECT_EQ(image.pixel(cellRect(5, 5).center()), theme().background());
}

// A view closed while output for its terminal is still queued is told nothing more, and the terminal
// goes on for whoever shows it next.
TEST_F(TerminalViewPaint, AViewClosedWhileOutputIsQueuedIsToldNothingMore)
{
    // Queued calls wait for the event loop, so all three run in processEvents() below, after the
    // view is gone.
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(qApp, [this] { feedBytes(term, "\r\nqueued"); }, Qt::QueuedConnection);
    feedBytes(term, "\033[1;1Hbefore");
    // Makes sure the view is closed with a frame still pending.
    ASSERT_TRUE(view->frameClockRunning());
    view.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(term.rowText(term.cursorBufferRow()), "queued");

    // A new view on the same terminal must be told of changes as the first one was.
    show(std::make_unique<TerminalView>(term));
    feedBytes(term, "\033[1;1Hafter");
    EXPECT_TRUE(view->frameClockRunning());
    EXPECT_GT(inkIn(picture(), cellRect(0, 0, 5)), 0);
}

} // namespace
