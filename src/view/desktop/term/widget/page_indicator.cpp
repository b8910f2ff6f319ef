/*
 * Draws a row of bars in which width and colour move from the previous slide's bar to the new one.
 * setCurrent() records the two indexes and restarts the animation, whose values land in m_progress
 * and trigger a repaint. paintEvent() derives each bar from that state alone, so nothing is stored
 * per bar.
 */
#include "view/desktop/term/widget/page_indicator.h"

#include "view/look/custom_app_theme.h"

#include <QPainter>
#include <QVariantAnimation>

PageIndicator::PageIndicator(int count, QWidget *parent)
    : QWidget(parent), m_count(count), m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(kChangeMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        update();
    });
    setFixedHeight(kHeight);
}

void PageIndicator::setCurrent(int index)
{
    // A change that interrupts a running one starts from the last target, not from the partly
    // drawn state.
    m_from = m_to;
    m_to = index;
    m_animation->stop();
    m_animation->start();
}

QSize PageIndicator::sizeHint() const
{
    // Three bars need 16 + 2 * 8 + 3 * 8 = 56 pixels.
    return {kWide + (m_count - 1) * kNarrow + m_count * 2 * kGap, kHeight};
}

void PageIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor grey = QColor::fromRgba(CustomAppTheme::kGrey);
    grey.setAlphaF(0.4);
    const QColor primary = QColor::fromRgba(CustomAppTheme::kPrimary);
    // How far each bar is on its way to being the current one.
    const auto share = [this](int index) -> qreal {
        // Before the first change both indexes are 0, and that bar counts as fully current
        // whatever the progress.
        if (index == m_to)
            return m_from == m_to ? 1.0 : m_progress;
        return index == m_from ? 1.0 - m_progress : 0.0;
    };
    qreal total = 0;
    for (int index = 0; index < m_count; ++index)
        total += kNarrow + share(index) * (kWide - kNarrow) + 2 * kGap;
    qreal x = (width() - total) / 2;
    for (int index = 0; index < m_count; ++index) {
        const qreal t = share(index);
        // At progress 0.25 the old bar is 14 wide and the new one 10; the shares add up to 1, so
        // the row keeps its total width.
        const qreal barWidth = kNarrow + t * (kWide - kNarrow);
        QColor colour;
        colour.setRgbF(grey.redF() + t * (primary.redF() - grey.redF()), grey.greenF() + t * (primary.greenF() - grey.greenF()),
                       grey.blueF() + t * (primary.blueF() - grey.blueF()), grey.alphaF() + t * (1 - grey.alphaF()));
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(x + kGap, 0, barWidth, kHeight), 4, 4);
        x += barWidth + 2 * kGap;
    }
}
