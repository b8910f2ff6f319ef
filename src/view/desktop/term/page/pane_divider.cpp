/*
 * Reports a drag as a chain of small steps: a press stores the pointer's global x, and each move
 * emits the distance since the last stored x.
 */
#include "view/desktop/term/page/pane_divider.h"

#include "core/common/color_util.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double kShade = 0.9;
}

PaneDivider::PaneDivider(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(kWidth);
    setCursor(Qt::SizeHorCursor);
}

void PaneDivider::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ColorUtil::adjustColorBrightness(palette().color(QPalette::Window), kShade));
}

void PaneDivider::mousePressEvent(QMouseEvent *event)
{
    m_lastX = event->globalPosition().x();
}

void PaneDivider::mouseMoveEvent(QMouseEvent *event)
{
    // Global x is used because the strip shifts under the pointer as the panes resize. A press at
    // 500 followed by moves to 512 and 509 emits 12, then -3.
    const qreal x = event->globalPosition().x();
    emit dragged(x - m_lastX);
    m_lastX = x;
}
