/*
 * Turns a drag into a new panel width in the shared TermState. A left press raises panelDragging,
 * the first move past the drag threshold raises panelAnimating, and from then on each move changes
 * the width. Release lowers both flags.
 */
#include "view/desktop/term/page/panel_drag_handle.h"

#include "core/common/color_util.h"
#include "view/desktop/term/term_state.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double kShade = 0.8;
}

PanelDragHandle::PanelDragHandle(TermState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    // The widget is taller than the painted bar, 100 + 2 * 100 = 300, so a press above or below
    // the bar takes hold as well.
    setFixedSize(kWidth, kBarHeight + 2 * kMargin);
    setCursor(Qt::SizeHorCursor);
}

void PanelDragHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorUtil::adjustColorBrightness(palette().color(QPalette::Window), kShade));
    const qreal radius = kWidth / 2.0;
    painter.drawRoundedRect(QRectF(0, kMargin, kWidth, kBarHeight), radius, radius);
}

void PanelDragHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedAt = event->globalPosition();
    m_lastX = m_pressedAt.x();
    m_state.panelDragging.set(true);
}

// Positions are global: the handle itself moves while the panel changes width.
void PanelDragHandle::mouseMoveEvent(QMouseEvent *event)
{
    // The flag doubles as the record of a left press: moves with another button alone stop here.
    if (!m_state.panelDragging.value())
        return;
    const QPointF at = event->globalPosition();
    if (!m_dragging) {
        // m_lastX keeps the press position until the threshold is passed, so the first step covers
        // the whole way. With a threshold of 10, offsets of 4 and 8 do nothing and 12 moves the
        // panel by 12.
        if (qAbs(at.x() - m_pressedAt.x()) < QApplication::startDragDistance())
            return;
        m_dragging = true;
        m_state.panelAnimating.set(true);
    }
    dragBy(at.x() - m_lastX);
    m_lastX = at.x();
}

void PanelDragHandle::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
    m_state.panelDragging.set(false);
    m_state.panelAnimating.set(false);
}

// Leftwards widens the panel.
void PanelDragHandle::dragBy(qreal delta)
{
    // From a width of 400, a delta of 30 gives 370, and a delta of -250 gives 650, which is held
    // at 600.
    const double width = qBound(kMinPanelWidth, m_state.panelWidth.value() - delta, kMaxPanelWidth);
    m_state.panelWidth.set(width);
    m_state.panelTargetWidth.set(width);
}
