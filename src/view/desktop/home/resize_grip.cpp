/*
 * Turns a press and the first pointer move on a border piece into a resize request. The edges
 * given at construction decide the cursor, the position and the direction of the resize. A press
 * only arms the grip; a move uses that up, and a release clears it.
 */
#include "view/desktop/home/resize_grip.h"

#include "view/desktop/home/system_window_actions.h"

#include <QMouseEvent>
#include <QScreen>

ResizeGrip::ResizeGrip(Qt::Edges edges, SystemWindowActions &actions, QWidget *parent)
    : QWidget(parent), m_edges(edges), m_actions(actions)
{
    setCursor(cursorFor(edges));
}

Qt::CursorShape ResizeGrip::cursorFor(Qt::Edges edges)
{
    // Corners are compared whole and first, since the bit test further down would match them too
    // and give them the vertical cursor.
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::TopEdge | Qt::BottomEdge))
        return Qt::SizeVerCursor;
    return Qt::SizeHorCursor;
}

// In a 1300 by 800 area the right strip gets x 1292, y 8, width 8 and height 784, and the bottom
// right square sits at (1292, 792).
void ResizeGrip::place(QSize area)
{
    const int x = (m_edges & Qt::RightEdge) ? area.width() - kThickness : 0;
    const int y = (m_edges & Qt::BottomEdge) ? area.height() - kThickness : 0;
    const bool spansWidth = !(m_edges & (Qt::LeftEdge | Qt::RightEdge));
    const bool spansHeight = !(m_edges & (Qt::TopEdge | Qt::BottomEdge));
    // Strips leave the corners to the squares.
    setGeometry(spansWidth ? kThickness : x, spansHeight ? kThickness : y,
                spansWidth ? area.width() - 2 * kThickness : kThickness,
                spansHeight ? area.height() - 2 * kThickness : kThickness);
}

void ResizeGrip::mousePressEvent(QMouseEvent *event)
{
    // A press with another button, or in full screen, also disarms a grip that was armed before.
    m_pressed = event->button() == Qt::LeftButton && !window()->isFullScreen();
}

void ResizeGrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    // Disarmed before the hand-over, since the release may go to the window manager and further
    // moves must not start a second resize.
    m_pressed = false;
    m_actions.startResize(*window(), m_edges);
}

void ResizeGrip::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
}

void ResizeGrip::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || window()->isFullScreen() || !isVerticalStrip())
        return;
    maximiseVertically();
}

bool ResizeGrip::isVerticalStrip() const
{
    return m_edges == Qt::TopEdge || m_edges == Qt::BottomEdge;
}

void ResizeGrip::maximiseVertically()
{
    QWidget *frame = window();
    const QScreen *screen = frame->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect now = frame->geometry();
    // Left edge and width stay as they are; the available area leaves out space the system
    // reserves, such as a taskbar.
    frame->setGeometry(now.x(), available.top(), now.width(), available.height());
}
