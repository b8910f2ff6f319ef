/*
 * Drives a live shell over the test sshd through the terminal view and checks what its pointer
 * input does to a remote program. Each test types a command, waits until the emulator shows that
 * the program has changed the terminal's state, sends a single click or wheel notch, and then
 * looks for the effect on screen. Without that wait the event would be handled while the terminal
 * is still in its earlier mode.
 */
#include "../term/widget/term_widget_fixture.h"

#include "core/term/terminal_emulator.h"
#include "view/terminal/terminal_view.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Real programs over the test sshd reading what the view's mouse and wheel send.
using TerminalViewSshd = TermWidgetFixture;

void wheelDown(QWidget *target, QPoint at)
{
    QWheelEvent event(at, target->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

TEST_F(TerminalViewSshd, AClickReachesAProgramThatAskedForSgrReports)
{
    openLive();
    QTest::keyClicks(&view(), QStringLiteral("printf '\\033[?1000h\\033[?1006h'; od -c"));
    QTest::keyClick(&view(), Qt::Key_Return);
    const TerminalEmulator &term = view().terminal();
    ASSERT_TRUE(waitFor([&] { return term.mouseTracking(); }, 15000));
    // Reports count from 1, so zero-based row 2 and column 4 come back as 5;3.
    QTest::mouseClick(&view(), Qt::LeftButton, {}, pointOf({term.screenTop() + 2, 4}));
    // Return completes the line for od, and Ctrl+D on the then empty line ends its input.
    QTest::keyClick(&view(), Qt::Key_Return);
    QTest::keyClick(&view(), Qt::Key_D, Qt::ControlModifier);
    // od prints 16 bytes a row: the press takes nine, so the release is cut after seven.
    EXPECT_TRUE(shows(QStringLiteral("033   [   <   0   ;   5   ;   3   M 033   [   <   0   ;   5   ;")));
}

TEST_F(TerminalViewSshd, TheWheelMovesLessDownOnTheAlternateScreen)
{
    openLive();
    QTest::keyClicks(&view(), QStringLiteral("seq 1 500 | less"));
    QTest::keyClick(&view(), Qt::Key_Return);
    const TerminalEmulator &term = view().terminal();
    ASSERT_TRUE(waitFor([&] { return term.altScreenActive() && term.rowText(term.screenTop()) == "1"; }, 15000));
    wheelDown(&view(), pointOf({term.screenTop() + 1, 1}));
    const QString shown = QString::number(1 + TerminalView::kWheelRows);
    EXPECT_TRUE(waitFor([&] { return term.rowText(term.screenTop()) == shown; }, 15000))
        << term.rowText(term.screenTop()).toStdString();
    QTest::keyClick(&view(), Qt::Key_Q);
    EXPECT_TRUE(waitFor([&] { return !term.altScreenActive(); }, 15000));
}

} // namespace
