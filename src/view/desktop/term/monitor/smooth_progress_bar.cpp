#include "smooth_progress_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kRadius = 6;
constexpr int kLabelSize = 11;
// A slide takes at most one step a frame.
constexpr int kShortestStepMs = 16;
} // namespace

SmoothProgressBar::SmoothProgressBar(QColor bar, QWidget *parent) : QWidget(parent), m_bar(bar)
{
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    m_animation.setDuration(kAnimationMs);
    m_animation.setEasingCurve(QEasingCurve::Linear);
    connect(&m_animation, &QTimeLine::valueChanged, this, [this](qreal progress) {
        // The last step lands on the value itself, not on a sum that may miss it.
        m_shown = progress >= 1 ? m_value : m_from + (m_value - m_from) * progress;
        update();
    });
}

// The slide takes a step per pixel the bar's end moves, at most one a frame: the small moves of a
// reading taken every second are drawn a few times instead of at every frame.
void SmoothProgressBar::setValue(double value)
{
    if (value == m_value)
        return;
    m_animation.stop();
    m_from = m_shown;
    m_value = value;
    const double pixels = std::abs(std::clamp(value, 0.0, 1.0) - std::clamp(m_from, 0.0, 1.0)) * width() *
                          devicePixelRatioF();
    m_animation.setUpdateInterval(std::clamp(int(kAnimationMs / std::max(pixels, 1.0)), kShortestStepMs, kAnimationMs));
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
