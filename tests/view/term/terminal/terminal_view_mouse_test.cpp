/*
 * Sends mouse and wheel events to a terminal view and checks where it scrolls and what it selects.
 * Positions are given as cells and turned into pixels by the fixture, and the results are read
 * from the view's top row, the terminal's selection and the drawn picture. The last test leaves
 * the widget out and asks the selection controller directly, with the clock passed in as a number,
 * so its time limit is checked without waiting.
 */
#include "view/term/terminal/terminal_view_fixture.h"

#include <QWheelEvent>

namespace {

using TerminalViewMouse = TerminalViewFixture;

void wheel(QWidget *target, int notches)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // Qt counts 120 units of angle for one wheel notch, and a positive angle scrolls back towards
    // older rows.
    QWheelEvent event(at, target->mapToGlobal(at), {}, QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

TEST_F(TerminalViewMouse, WheelScrollsTheScrollbackAndStopsAtBothEnds)
{
    // Enough rows to fill the scrollback, because the check after the next output relies on old
    // rows dropping out.
    writeRows(1100);
    const int bottom = term.screenTop();
    ASSERT_EQ(view->topRow(), bottom);
    wheel(view.get(), 2);
    EXPECT_EQ(view->topRow(), bottom - 2 * TerminalView::kWheelRows);
    // The text is kept rather than the row number, since each row that drops out at the top shifts
    // the numbers of those below.
    const QString shownText = term.rowText(view->topRow());
    EXPECT_GT(inkIn(picture(), cellRect(0, 0, 6)), 0);
    term.write("\r\nmore\r\noutput");
    picture();
    EXPECT_EQ(term.rowText(view->topRow()), shownText) << "scrolled up, the view stays on its text while rows drop out";
    // Far more notches than there are rows, so the view has to stop at row 0, and on the way back
    // at the screen's first row.
    wheel(view.get(), 1000);
    EXPECT_EQ(view->topRow(), 0);
    wheel(view.get(), -1000);
    EXPECT_EQ(view->topRow(), term.screenTop());
    QTest::keyClick(view.get(), Qt::Key_A);
    EXPECT_EQ(view->topRow(), term.screenTop()) << "typing returns to the bottom";
}

TEST_F(TerminalViewMouse, DragSelectsInReadingOrderAndReportsTheText)
{
    term.write("first line\r\nsecond line\r\nthird line\r\nfourth line\r\nfifth");
    QStringList finished;
    view->setSelectionFinishedCallback([&](const QString &text) { finished << text; });
    // The drag runs from the i of line in row 0 to the u of fourth in row 3. Both end cells belong
    // to the selection, which gives ine, two whole rows and fou.
    mouse(QEvent::MouseButtonPress, centreOf(0, 7));
    mouse(QEvent::MouseMove, centreOf(2, 4));
    mouse(QEvent::MouseMove, centreOf(3, 2));
    mouse(QEvent::MouseButtonRelease, centreOf(3, 2), Qt::NoButton);
    EXPECT_EQ(finished, QStringList{"ine\nsecond line\nthird line\nfou"}) << "start three rows above, five columns right";
    const QImage image = picture();
    EXPECT_NE(image.pixel(cellRect(1, 0).topLeft()), theme().background()) << "selected cells are tinted";
    EXPECT_EQ(image.pixel(cellRect(4, 0).topLeft()), theme().background());

    mouse(QEvent::MouseButtonPress, centreOf(4, 1));
    mouse(QEvent::MouseButtonRelease, centreOf(4, 1), Qt::NoButton);
    EXPECT_EQ(finished.size(), 1) << "a click reports nothing";
    EXPECT_FALSE(term.selection()) << "and clears the selection";
}

TEST_F(TerminalViewMouse, DoubleClickSelectsAWordWithoutReporting)
{
    term.write("ls --color /var/log");
    bool reported = false;
    view->setSelectionFinishedCallback([&](const QString &) { reported = true; });
    mouse(QEvent::MouseButtonPress, centreOf(0, 4));
    mouse(QEvent::MouseButtonRelease, centreOf(0, 4), Qt::NoButton);
    // Qt sends a double-click event in place of the second press, so the sequence is press,
    // release, double click, release. Column 4 is the second dash, and the word reaches from space
    // to space.
    mouse(QEvent::MouseButtonDblClick, centreOf(0, 4));
    mouse(QEvent::MouseButtonRelease, centreOf(0, 4), Qt::NoButton);
    EXPECT_EQ(term.selectedText(), "--color");
    EXPECT_FALSE(reported);
}

TEST_F(TerminalViewMouse, DraggingPastTheBottomEdgeScrollsSevenRowsPerStep)
{
    writeRows(100);
    view->setTopRow(0);
    // Ten pixels above the lower edge, which is inside the widget but within the zone that
    // scrolls.
    const int nearBottom = view->height() - 10;
    const auto scrollsTo = [this](int row) { return QTest::qWaitFor([&] { return view->topRow() == row; }, 3000); };
    mouse(QEvent::MouseButtonPress, centreOf(2, 3));
    mouse(QEvent::MouseMove, QPoint(40, nearBottom));
    EXPECT_TRUE(scrollsTo(TerminalSelectionController::kAutoScrollRows));
    QTest::qWait(2 * TerminalView::kAutoScrollMs);
    EXPECT_EQ(view->topRow(), 7) << "a pointer held still scrolls no further";
    // One pixel to the side is enough, as it takes a new move event to earn the next step from 7
    // to 14.
    mouse(QEvent::MouseMove, QPoint(41, nearBottom));
    EXPECT_TRUE(scrollsTo(14));
    const TermSelectionRange range = *term.selection();
    EXPECT_EQ(range.start, (TermCellPos{2, 3}));
    // The last move placed the end while row 7 was still on top, and the scroll to 14 came after
    // it, so the end is counted from 7.
    EXPECT_EQ(range.end.row, 7 + kRows - 1) << "the selection reaches the row under the pointer";
    mouse(QEvent::MouseButtonRelease, QPoint(41, nearBottom), Qt::NoButton);
}

TEST(TerminalSelectionAutoScroll, StepsAtMostSevenRowsPer100MsAndNeverPastTheEnds)
{
    // A view of 24 rows of 20 px: the edge zones are 140 px deep.
    struct Case
    {
        const char *name;
        int y;
        int topRow;
        int maxTopRow;
        int64_t now;
        // The new top row, or nothing when no step is due. With 3 rows left, 97 + 7 is cut to 100;
        // near the top, 50 - 7 gives 43.
        std::optional<int> target;
    };
    const Case cases[] = {
        {"near the bottom", 470, 0, 100, 1000, 7},
        {"near the bottom, 3 rows left", 470, 97, 100, 1000, 100},
        {"near the bottom at the end", 470, 100, 100, 1000, std::nullopt},
        {"near the top", 10, 50, 100, 1000, 43},
        {"near the top at offset 0", 10, 0, 100, 1000, std::nullopt},
        {"in the middle", 240, 50, 100, 1000, std::nullopt},
        {"too soon after the last step", 470, 0, 100, 50, std::nullopt},
    };
    for (const Case &c : cases) {
        // A fresh controller for each case, so a step taken in one cannot hold back the next. The
        // refusal at time 50 shows that a new controller counts its wait from 0.
        TerminalSelectionController controller;
        const TerminalSelectionController::Viewport viewport{480, 20, c.topRow, c.maxTopRow};
        EXPECT_EQ(controller.autoScrollDown(c.y, viewport, c.now), c.target) << c.name;
    }
    TerminalSelectionController controller;
    const TerminalSelectionController::Viewport viewport{480, 20, 0, 100};
    EXPECT_TRUE(controller.autoScrollDown(470, viewport, 1000));
    // 99 ms after the step is too early and 100 ms is enough. The refused call does not restart
    // the wait, or the one at 1100 would fail too.
    EXPECT_FALSE(controller.autoScrollDown(470, viewport, 1099));
    EXPECT_TRUE(controller.autoScrollDown(470, viewport, 1100));
}

} // namespace
