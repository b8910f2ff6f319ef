/*
 * Sends wheel, button, move and focus events to the view and checks where each one goes. Without a
 * program asking for the mouse, the wheel scrolls the scrollback and drags select text; once a
 * program switches on mouse reporting, the same events become escape sequences, and Shift brings
 * selection back. Tests switch these modes by feeding the terminal the sequences a program would
 * print. The timing of automatic scrolling is also tested directly on the selection controller,
 * with times passed in as numbers.
 */
#include "view/terminal/terminal_view_fixture.h"
#include "support/term_feed.h"

#include <QWheelEvent>

namespace {

using TerminalViewMouse = TerminalViewFixture;

// Positive notches turn away from the user and scroll up. Qt counts 120 units of angle per notch.
// A null position stands for the centre of the widget, so the exact point (0, 0) cannot be asked
// for.
void wheel(QWidget *target, int notches, QPointF at = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (at.isNull())
        at = QPointF(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), {}, QPoint(0, notches * 120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

TEST_F(TerminalViewMouse, WheelScrollsTheScrollbackAndStopsAtBothEnds)
{
    // More rows than the 1000 of scrollback and the 24 on screen can hold, so the buffer is full
    // and each further line pushes out the oldest.
    writeRows(1100);
    const int bottom = term.screenTop();
    ASSERT_EQ(view->topRow(), bottom);
    wheel(view.get(), 2);
    EXPECT_EQ(view->topRow(), bottom - 2 * TerminalView::kWheelRows);
    const QString shownText = term.rowText(view->topRow());
    EXPECT_GT(inkIn(picture(), cellRect(0, 0, 6)), 0);
    // Two line breaks at the bottom push out two rows, and the remaining ones change their
    // numbers. The check therefore compares the text in the top row and not its index.
    feedBytes(term, "\r\nmore\r\noutput");
    picture();
    EXPECT_EQ(term.rowText(view->topRow()), shownText) << "scrolled up, the view stays on its text while rows drop out";
    // Enough notches to reach either end, where the position has to stop.
    wheel(view.get(), 1000);
    EXPECT_EQ(view->topRow(), 0);
    wheel(view.get(), -1000);
    EXPECT_EQ(view->topRow(), term.screenTop());
    QTest::keyClick(view.get(), Qt::Key_A);
    EXPECT_EQ(view->topRow(), term.screenTop()) << "typing returns to the bottom";
}

TEST_F(TerminalViewMouse, DragSelectsInReadingOrderAndReportsTheText)
{
    feedBytes(term, "first line\r\nsecond line\r\nthird line\r\nfourth line\r\nfifth");
    QStringList finished;
    view->setSelectionFinishedCallback([&](const QString &text) { finished << text; });
    mouse(QEvent::MouseButtonPress, centreOf(0, 7));
    mouse(QEvent::MouseMove, centreOf(2, 4));
    // This move replaces the end set by the one before. The pointer is now left of the start
    // column, yet the start stays first because rows decide the order. Both end cells belong to
    // the selection: column 7 of "first line" begins "ine", column 2 of "fourth line" ends "fou".
    mouse(QEvent::MouseMove, centreOf(3, 2));
    mouse(QEvent::MouseButtonRelease, centreOf(3, 2), Qt::NoButton);
    EXPECT_EQ(finished, QStringList{"ine\nsecond line\nthird line\nfou"}) << "start three rows above, five columns right";
    const QImage image = picture();
    // The corner pixel of a cell lies outside the letter, so a change there comes from the tint.
    EXPECT_NE(image.pixel(cellRect(1, 0).topLeft()), theme().background()) << "selected cells are tinted";
    EXPECT_EQ(image.pixel(cellRect(4, 0).topLeft()), theme().background());

    mouse(QEvent::MouseButtonPress, centreOf(4, 1));
    mouse(QEvent::MouseButtonRelease, centreOf(4, 1), Qt::NoButton);
    EXPECT_EQ(finished.size(), 1) << "a click reports nothing";
    EXPECT_FALSE(term.selection()) << "and clears the selection";
}

TEST_F(TerminalViewMouse, DoubleClickSelectsAWordWithoutReporting)
{
    feedBytes(term, "ls --color /var/log");
    bool reported = false;
    view->setSelectionFinishedCallback([&](const QString &) { reported = true; });
    // Qt delivers a double click as press, release, double click, release. The whole sequence is
    // sent because the first click starts and ends a selection of its own.
    mouse(QEvent::MouseButtonPress, centreOf(0, 4));
    mouse(QEvent::MouseButtonRelease, centreOf(0, 4), Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, centreOf(0, 4));
    mouse(QEvent::MouseButtonRelease, centreOf(0, 4), Qt::NoButton);
    // The dashes count as part of the word; the spaces around it end it.
    EXPECT_EQ(term.selectedText(), "--color");
    EXPECT_FALSE(reported);
}

TEST_F(TerminalViewMouse, DraggingPastTheBottomEdgeScrollsSevenRowsPerStep)
{
    writeRows(100);
    // Starts at the top, since a view at the bottom has no room to scroll down.
    view->setTopRow(0);
    const int nearBottom = view->height() - 10;
    // The scroll step may come later than the move, so this runs the event loop until the row is
    // reached or three seconds pass.
    const auto scrollsTo = [this](int row) { return QTest::qWaitFor([&] { return view->topRow() == row; }, 3000); };
    mouse(QEvent::MouseButtonPress, centreOf(2, 3));
    mouse(QEvent::MouseMove, QPoint(40, nearBottom));
    EXPECT_TRUE(scrollsTo(TerminalSelectionController::kAutoScrollRows));
    QTest::qWait(2 * TerminalView::kAutoScrollMs);
    EXPECT_EQ(view->topRow(), 7) << "a pointer held still scrolls no further";
    // One pixel of movement is enough to allow the next step, from row 7 to row 14.
    mouse(QEvent::MouseMove, QPoint(41, nearBottom));
    EXPECT_TRUE(scrollsTo(14));
    const TermSelectionRange range = *term.selection();
    // The start is kept as a buffer position, so it stays at row 2 although that row has scrolled
    // out of view.
    EXPECT_EQ(range.start, (TermCellPos{2, 3}));
    // Row 30: the pointer was over screen row 23 while the top row was still 7. The end was taken
    // when the move arrived, before the view went on to row 14.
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
        std::optional<int> target;
    };
    // With a height of 480 the bottom zone starts at 480 - 140 = 340 and the top zone ends at 140,
    // so 240 is in neither. The result is the new top row, not a distance: 50 - 7 = 43, and 97 + 7
    // = 104 is cut to 100. No value means no step. The same call answers for both edges.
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
        // A new controller for each case, so no case inherits the time of an earlier step. The
        // last case shows that a new one counts from time 0: 50 ms is still too early.
        TerminalSelectionController controller;
        const TerminalSelectionController::Viewport viewport{480, 20, c.topRow, c.maxTopRow};
        EXPECT_EQ(controller.autoScrollDown(c.y, viewport, c.now), c.target) << c.name;
    }
    TerminalSelectionController controller;
    const TerminalSelectionController::Viewport viewport{480, 20, 0, 100};
    EXPECT_TRUE(controller.autoScrollDown(470, viewport, 1000));
    // 99 ms after the step is refused. The refusal does not restart the interval, so the call 1 ms
    // later succeeds.
    EXPECT_FALSE(controller.autoScrollDown(470, viewport, 1099));
    EXPECT_TRUE(controller.autoScrollDown(470, viewport, 1100));
}

TEST_F(TerminalViewMouse, ProgramsThatAskForTheMouseHearItsEventsShiftKeepsItForSelection)
{
    struct Step
    {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int row;
        int col;
        QByteArray sent;
    };
    // A report holds button code, column and row, both counted from 1, and ends in M for press or
    // motion and m for release: row 2, column 3 gives "4;3". Motion adds 32, Ctrl adds 16 to right
    // button 2 for 18, and Alt adds 8 to middle button 1 for 9. A move inside the same cell
    // reports nothing. The steps share one view and their order matters: the moves carry no
    // button, so their report relies on the press before them.
    const Step steps[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier, 2, 3, "\033[<0;4;3M"},
        {QEvent::MouseMove, Qt::NoButton, Qt::NoModifier, 2, 3, ""},
        {QEvent::MouseMove, Qt::NoButton, Qt::NoModifier, 2, 5, "\033[<32;6;3M"},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier, 2, 5, "\033[<0;6;3m"},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::NoModifier, 0, 0, "\033[<0;1;1M"},
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::ControlModifier, 1, 1, "\033[<18;2;2M"},
        {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::AltModifier, 1, 1, "\033[<9;2;2M"},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::ShiftModifier, 0, 0, ""},
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::ShiftModifier, 0, 0, ""},
        {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::ShiftModifier, 1, 0, ""},
    };
    QList<QPoint> rightClicks;
    QList<QPoint> middleClicks;
    view->setRightClickCallback([&](const QPoint &at) { rightClicks << at; });
    view->setMiddleClickCallback([&](const QPoint &at) { middleClicks << at; });
    // Mode 1002 asks for presses, releases and motion with a button down; 1006 selects the decimal
    // report format.
    feedBytes(term, "\033[?1002h\033[?1006h");
    for (const Step &step : steps) {
        sent.clear();
        const QPoint at = centreOf(step.row, step.col);
        // Qt leaves the released button out of the held ones.
        const Qt::MouseButtons held = step.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(step.button);
        QMouseEvent event(step.type, at, view->mapToGlobal(at), step.button, held, step.modifiers);
        QApplication::sendEvent(view.get(), &event);
        EXPECT_EQ(sent, step.sent) << int(step.type) << " at " << step.row << "," << step.col;
    }
    EXPECT_EQ(rightClicks, QList<QPoint>{centreOf(0, 0)}) << "only Shift+right-click runs the view's action";
    EXPECT_EQ(middleClicks, QList<QPoint>{centreOf(1, 0)}) << "only Shift+middle-click pastes the selection";

    sent.clear();
    // The wheel has button codes of its own, 64 for up and 65 for down, and the report names the
    // cell under the pointer.
    wheel(view.get(), 1, centreOf(1, 0));
    wheel(view.get(), -2, centreOf(1, 0));
    EXPECT_EQ(sent, "\033[<64;1;2M\033[<65;1;2M\033[<65;1;2M") << "one report per notch";
}

TEST_F(TerminalViewMouse, ShiftDragSelectsWhileAProgramHasTheMouse)
{
    // Mode 1000 is switched on and "select me" is printed in the same write; the h ends the
    // sequence.
    feedBytes(term, "\033[?1000hselect me");
    QStringList finished;
    view->setSelectionFinishedCallback([&](const QString &text) { finished << text; });
    // The fixture's mouse() sends events without modifiers, so Shift needs its own helper.
    const auto shifted = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::ShiftModifier);
        QApplication::sendEvent(view.get(), &event);
    };
    shifted(QEvent::MouseButtonPress, centreOf(0, 0), Qt::LeftButton);
    shifted(QEvent::MouseMove, centreOf(0, 5), Qt::LeftButton);
    shifted(QEvent::MouseButtonRelease, centreOf(0, 5), Qt::NoButton);
    EXPECT_EQ(finished, QStringList{"select"});
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(TerminalViewMouse, WheelOnTheAlternateScreenSendsCursorKeys)
{
    // Fills the scrollback first, so that a wheel wrongly scrolling the view could show up in
    // topRow().
    writeRows(100);
    // 1049 enters the alternate screen. Mode 1 selects application cursor keys, which turns ESC [
    // A into ESC O A.
    feedBytes(term, "\033[?1049h\033[?1h");
    const int top = view->topRow();
    wheel(view.get(), 1);
    EXPECT_EQ(sent, QByteArray("\033OA").repeated(TerminalView::kWheelRows)) << "in the cursor-key mode the program chose";
    sent.clear();
    wheel(view.get(), -1);
    EXPECT_EQ(sent, QByteArray("\033OB").repeated(TerminalView::kWheelRows));
    EXPECT_EQ(view->topRow(), top);

    sent.clear();
    feedBytes(term, "\033[?1007l");
    wheel(view.get(), 1);
    EXPECT_TRUE(sent.isEmpty()) << "alternate scroll switched off";
}

TEST_F(TerminalViewMouse, FocusChangesReachProgramsThatAskForThem)
{
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    feedBytes(term, "\033[?1004h");
    other.activateWindow();
    other.setFocus();
    // Window activation is asynchronous, so each change of focus is awaited before the next one is
    // asked for.
    QTRY_VERIFY(!view->hasFocus());
    view->activateWindow();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    EXPECT_EQ(sent, "\033[O\033[I");
}

// As in xterm: an arrow while a program has the mouse, the I-beam of selection otherwise; the view
// follows the terminal it shows.
TEST_F(TerminalViewMouse, ThePointerIsAnArrowWhileTheProgramHasTheMouse)
{
    EXPECT_EQ(view->cursor().shape(), Qt::IBeamCursor);
    feedBytes(term, "\033[?1000h");
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    TerminalEmulator other(40, 10, 100);
    // The new terminal has not asked for the mouse, so the arrow set for the first one must go.
    view->setTerminal(other);
    EXPECT_EQ(view->cursor().shape(), Qt::IBeamCursor);
    // The hidden terminal gives the mouse up while the shown one asks for it; the pointer has to
    // follow the shown one.
    feedBytes(term, "\033[?1000l");
    feedBytes(other, "\033[?1003h");
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    view->setTerminal(term);
    EXPECT_EQ(view->cursor().shape(), Qt::IBeamCursor);
    feedBytes(other, "\033[?1003l");
    EXPECT_EQ(view->cursor().shape(), Qt::IBeamCursor);

    std::unique_ptr<TerminalView> replay(TerminalView::createReadOnly());
    feedBytes(replay->terminal(), "\033[?1000h");
    EXPECT_EQ(replay->cursor().shape(), Qt::IBeamCursor) << "a replay gives the mouse to no program";
}

} // namespace
