/*
 * Draws one icon glyph whose colour is worked out afresh at each paint from the phase of a looping
 * animation. The animation holds the only moving state: its ticks merely ask for a repaint, and
 * currentColor reads the phase back. Stopping it is what returns the icon to its still colour.
 */
#include "view/common/breathing_icon.h"

#include "view/common/material_icon.h"
#include "view/common/shown_only.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

qreal mix(qreal from, qreal to, qreal t)
{
    return from + (to - from) * t;
}

} // namespace

BreathingIcon::BreathingIcon(bool active, const QColor &color, const QColor &activeColor, const QString &icon,
                             int periodMs, QWidget *parent)
    : QWidget(parent), m_color(color), m_activeColor(activeColor), m_icon(icon), m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(2.0);
    // Two halves of periodMs each, one out and one back.
    m_animation->setDuration(2 * periodMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    ShownOnly::follow(m_animation, this);
    setFixedSize(kSize, kSize);
    setActive(active);
}

void BreathingIcon::setActive(bool active)
{
    m_active = active;
    // Acting only on a real change keeps a breath in progress, or a paused one, from restarting
    // when the same state is set again.
    if (active && !isBreathing())
        m_animation->start();
    else if (!active && isBreathing())
        m_animation->stop();
    update();
}

bool BreathingIcon::isBreathing() const
{
    // Paused while nobody sees it.
    return m_animation->state() != QAbstractAnimation::Stopped;
}

void BreathingIcon::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QColor BreathingIcon::currentColor() const
{
    if (!isBreathing())
        return m_color;
    const qreal phase = m_animation->currentValue().toReal();
    // Folds the second half back: phase 0.5 and phase 1.5 both give 0.5.
    const qreal t = phase <= 1 ? phase : 2 - phase;
    // The opacity is t itself, so any alpha in the two colours is ignored while breathing.
    return QColor::fromRgbF(float(mix(m_color.redF(), m_activeColor.redF(), t)),
                            float(mix(m_color.greenF(), m_activeColor.greenF(), t)),
                            float(mix(m_color.blueF(), m_activeColor.blueF(), t)), float(t));
}

void BreathingIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(MaterialIcon::font(kSize));
    painter.setPen(currentColor());
    painter.drawText(rect(), Qt::AlignCenter, m_icon);
}
