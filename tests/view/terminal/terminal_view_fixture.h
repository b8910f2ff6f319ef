/*
 * Gives the terminal view tests a real window to work on: an emulator, the view that paints it and
 * a byte array with what the emulator sends towards the shell. Tests feed bytes in, take a frame
 * and look at pixels, or send Qt events to the view and look at the collected bytes. Cell
 * positions become pixel rectangles through the view's own metrics, so no test depends on a fixed
 * cell size.
 */
#pragma once

#include "core/common/term_theme.h"
#include "core/term/terminal_emulator.h"
#include "view/terminal/terminal_view.h"
#include "support/term_feed.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

// A shown 80x24 view on a real emulator in a theme whose cursor, text and background differ well.
class TerminalViewFixture : public ::testing::Test
{
protected:
    static constexpr int kCols = 80;
    static constexpr int kRows = 24;

    TerminalEmulator term{kCols, kRows, 1000};
    QByteArray sent;
    // Declared after the emulator, so it is destroyed before the terminal it refers to.
    std::unique_ptr<TerminalView> view;

    void SetUp() override
    {
        term.setOutputCallback([this](QByteArrayView bytes) { sent += bytes.toByteArray(); });
        show(std::make_unique<TerminalView>(term));
    }

    // Also replaces the view of a running test; the previous one is destroyed by the assignment.
    void show(std::unique_ptr<TerminalView> shown)
    {
        view = std::move(shown);
        view->setTheme(theme());
        const CellMetrics &cell = view->cellMetrics();
        const QMargins pad = TerminalView::kDefaultPadding;
        // Cells plus padding on both sides, so the view fits exactly 80x24.
        view->resize(kCols * cell.width() + pad.left() + pad.right(), kRows * cell.height() + pad.top() + pad.bottom());
        view->show();
        view->activateWindow();
        view->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    static const TermThemeColors &theme() { return *TermTheme::getThemeByName(u"Cyber Punk"); }

    // The picture as painted now, after one frame.
    QImage picture()
    {
        view->updateFrame();
        return view->grab().toImage();
    }

    QRect cellRect(int screenRow, int col, int cells = 1) const
    {
        const CellMetrics &cell = view->cellMetrics();
        const QMargins pad = TerminalView::kDefaultPadding;
        return QRect(pad.left() + col * cell.width(), pad.top() + screenRow * cell.height(), cells * cell.width(), cell.height());
    }

    // Pixels of the area that differ from the theme's background.
    static int inkIn(const QImage &image, const QRect &area)
    {
        // The cursor block counts as ink too; tests that need an empty area hide it or keep it
        // elsewhere.
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                ink += image.pixel(x, y) != theme().background();
        }
        return ink;
    }

    QPoint centreOf(int bufferRow, int col) const
    {
        // With topRow() at 10, buffer row 12 lies in screen row 2.
        return cellRect(bufferRow - view->topRow(), col).center();
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }

    // Rows "row 0" ... "row count-1".
    void writeRows(int count)
    {
        // The break goes before each row but the first, so kRows rows fill the screen without
        // scrolling it.
        for (int i = 0; i < count; ++i)
            feedBytes(term, QByteArray(i ? "\r\n" : "") + "row " + QByteArray::number(i));
    }
};
