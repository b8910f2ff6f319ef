/*
 * Draws an open arc that turns about once a second: a timer advances the angle and asks for a
 * repaint at each tick, and it is started by the show event and stopped by the hide event.
 */
#include "view/desktop/term/sftp/spinning_circle.h"

#include <QPainter>

namespace {

constexpr int kFrameMs = 33;
constexpr int kStepDegrees = 12;
constexpr qreal kStroke = 2;

} // namespace

SpinningCircle::SpinningCircle(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kSize, kSize);
    m_clock.setInterval(kFrameMs);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + kStepDegrees) % 360;
        QWidget::update();
    });
}

void SpinningCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), kStroke, Qt::SolidLine, Qt::RoundCap));
    const QRectF box = QRectF(rect()).adjusted(kStroke, kStroke, -kStroke, -kStroke);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated start
    // turns the three-quarter arc clockwise.
    painter.drawArc(box, -m_angle * 16, 270 * 16);
}

void SpinningCircle::showEvent(QShowEvent *)
{
    m_clock.start();
}

void SpinningCircle::hideEvent(QHideEvent *)
{
    m_clock.stop();
}
