/*
 * Makes a frameless, see-through top-level window that one page fills. The page is a child, so it
 * draws after the window has wiped its own surface.
 */
#include "view/desktop/home/home_window.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QScreen>

namespace {
constexpr int kStartWidth = 1300;
constexpr int kStartHeight = 800;
constexpr int kMinWidth = 1200;
constexpr int kMinHeight = 800;
}

HomeWindow::HomeWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kStartWidth, kStartHeight);
}

void HomeWindow::showCentred()
{
    if (const QScreen *shownOn = screen())
        move(shownOn->availableGeometry().center() - rect().center());
    show();
    activateWindow();
}

// Call this once: a widget keeps its first layout, so a second one would not be installed.
void HomeWindow::setPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

void HomeWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Source mode replaces the old pixels; the default blending would leave them unchanged under a
    // transparent fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
}
