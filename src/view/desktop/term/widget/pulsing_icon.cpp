/*
 * Paints a pixmap, made once in the constructor, at an opacity read from a looping animation. Each
 * animation step only asks for a repaint; opacity() does the calculation when painting.
 */
#include "view/desktop/term/widget/pulsing_icon.h"

#include "view/common/material_icon.h"
#include "view/common/shown_only.h"

#include <QPainter>
#include <QVariantAnimation>

// The animation runs 0 to 2 once per pulse; past 1 it counts back down.
PulsingIcon::PulsingIcon(const QString &name, const QColor &color, int pixelSize, int sweepMs, QWidget *parent)
    : QWidget(parent), m_pixmap(MaterialIcon::pixmap(name, color, pixelSize)), m_pixelSize(pixelSize), m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(2.0);
    // One loop holds the way up and the way down. With a sweep of 1000 ms, both 500 ms and 1500 ms
    // give 0.1 + 0.9 * 0.5 = 0.55, and the loop ends at the opacity it starts with.
    m_animation->setDuration(2 * sweepMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    ShownOnly::follow(m_animation, this);
    setFixedSize(pixelSize, pixelSize);
}

qreal PulsingIcon::opacity() const
{
    const qreal phase = m_animation->currentValue().toReal();
    const qreal t = phase <= 1 ? phase : 2 - phase;
    return kLowestOpacity + (1 - kLowestOpacity) * t;
}

QSize PulsingIcon::sizeHint() const
{
    return QSize(m_pixelSize, m_pixelSize);
}

void PulsingIcon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Tests for Stopped, so an animation that is paused or running is not restarted from the
    // beginning.
    if (m_animation->state() == QAbstractAnimation::Stopped)
        m_animation->start();
}

void PulsingIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(opacity());
    painter.drawPixmap(0, 0, m_pixmap);
}
