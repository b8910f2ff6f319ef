#include "smooth_progress_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr int kRadius = 6;
constexpr int kLabelSize = 11;
} // namespace

SmoothProgressBar::SmoothProgressBar(QColor bar, QWidget *parent) : QWidget(parent), m_bar(bar)
{
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    m_animation.setDuration(kAnimationMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &shown) {
        m_shown = shown.toDouble();
        update();
    });
}

void SmoothProgressBar::setValue(double value)
{
    if (value == m_value)
        return;
    m_animation.stop();
    m_animation.setStartValue(m_shown);
    m_animation.setEndValue(value);
    m_value = value;
    m_animation.start();
}

void SmoothProgressBar::setLabel(const QString &label)
{
    m_label = label;
    update();
}

void SmoothProgressBar::setBackground(QColor background)
{
    m_background = background;
    update();
}

void SmoothProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(rect(), kRadius, kRadius);
    painter.fillPath(track, m_background);
    const double fraction = std::clamp(m_shown, 0.0, 1.0);
    painter.setClipPath(track);
    painter.fillRect(QRectF(0, 0, width() * fraction, height()), m_bar);
    painter.setClipping(false);
    QFont font = painter.font();
    font.setPixelSize(kLabelSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}

void SmoothProgressBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
