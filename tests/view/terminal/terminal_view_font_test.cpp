/*
 * Checks what a change of font size does to a live view and its terminal, and how cell metrics
 * follow from a text style. The view test listens to the emulator to count resizes; the metrics
 * test needs no view at all.
 */
#include "core/term/recording_events.h"
#include "view/terminal/terminal_view_fixture.h"

namespace {

using TerminalViewFont = TerminalViewFixture;

TEST_F(TerminalViewFont, SetFontOnALiveViewRefitsTheTerminalAndKeepsItsContent)
{
    writeRows(kRows);
    const QString before = term.bufferText();
    RecordingEvents shell;
    term.addListener(shell);
    // A reference, so the later checks see resizes that arrive after this point.
    const QList<std::pair<int, int>> &resized = shell.sizes;
    TerminalTextStyle large = view->textStyle();
    large.size *= 2;
    view->setTextStyle(large);

    // Cells twice as large leave half the grid, about 40x12; the tolerance covers rounding to
    // whole pixels.
    EXPECT_NEAR(term.cols(), kCols / 2, 2);
    EXPECT_NEAR(term.rows(), kRows / 2, 1);
    ASSERT_EQ(resized, (QList<std::pair<int, int>>{{term.cols(), term.rows()}}));
    EXPECT_EQ(term.bufferText(), before) << "rows above the smaller screen went to the scrollback";
    EXPECT_EQ(view->caretRect().size(), QSize(view->cellMetrics().width(), view->cellMetrics().height()));
    EXPECT_NEAR(view->cellMetrics().height(), 2 * 20, 1) << "line height 1.2 of 32 px";
    view->setTextStyle(large);
    EXPECT_EQ(resized.size(), 1) << "the same style changes nothing";
    // The listener is local while the emulator is a fixture member that outlives it.
    term.removeListener(shell);
}

TEST(CellMetrics, CellWidthComesFromThePrimaryFontAndLineHeightFromTheStyle)
{
    const CellMetrics small({QStringLiteral("DejaVu Sans Mono"), 16});
    const CellMetrics large({QStringLiteral("DejaVu Sans Mono"), 32});
    // 16 * 1.2 = 19.2 and 32 * 1.2 = 38.4, both rounded up.
    EXPECT_EQ(small.height(), 20);
    EXPECT_EQ(large.height(), 39);
    EXPECT_NEAR(large.width(), 2 * small.width(), 1);
    EXPECT_GT(small.baseline(), small.height() / 2);
    EXPECT_LT(small.baseline(), small.height());
}

} // namespace
