/*
 * Draws a fixed-size preview of a terminal theme and reports a left click with the theme's name. A
 * click does not mark the tile: the owner answers picked() by calling setCurrent(), which animates
 * m_mark, and paintEvent() turns that value into the strength of the outline and the glow.
 */
#include "view/desktop/setting/theme_tile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kRadius = 8;
constexpr int kInset = 8;

} // namespace

ThemeTile::ThemeTile(QString name, const TermThemeColors &colors, QWidget *parent)
    : QWidget(parent), m_name(std::move(name)), m_colors(colors), m_animation(new QVariantAnimation(this))
{
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_name);
    m_animation->setDuration(kMarkMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_mark = value.toReal();
        update();
    });
}

void ThemeTile::setCurrent(bool current)
{
    // The owner may call this on tiles whose state is unchanged; returning here keeps a running
    // animation from starting over.
    if (current == m_current)
        return;
    m_current = current;
    m_animation->stop();
    // Starts from the strength now shown, so a reversal does not jump: a tile unmarked at 0.6
    // fades from 0.6 to 0.
    m_animation->setStartValue(m_mark);
    m_animation->setEndValue(current ? 1.0 : 0.0);
    m_animation->start();
}

void ThemeTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 120 by 64 tile leaves a 116 by 60 frame at (2, 2). The 2 pixel outline is centred on its
    // edge and so stays inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(kBorder, kBorder, -kBorder, -kBorder);
    QColor accent = QColor::fromRgba(kAccent);
    if (m_mark > 0) {
        // The soft glow of the current tile.
        QColor glow = accent;
        glow.setAlphaF(0.35 * m_mark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawRoundedRect(QRectF(rect()), kRadius + kBorder, kRadius + kBorder);
    }
    painter.setBrush(QColor::fromRgba(m_colors.background()));
    accent.setAlphaF(m_mark);
    painter.setPen(m_mark > 0 ? QPen(accent, kBorder) : Qt::NoPen);
    painter.drawRoundedRect(frame, kRadius, kRadius);

    QFont font = painter.font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(m_colors.foreground()));
    const QRectF text = frame.adjusted(kInset, kInset - 2, -kInset, 0);
    // Cuts the text area to an 18 pixel line at its top: 60 high less 6 is 54, and the bottom
    // moves up by 36.
    painter.drawText(text.adjusted(0, 0, 0, -(text.height() - 18)), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_name, Qt::ElideRight, int(text.width())));
    qreal x = frame.left() + kInset;
    // Measured from the bottom: 62 - 8 - 14 puts the swatches at y 40, with x at 10, 30 and 50.
    const qreal y = frame.bottom() - kInset - kSwatch;
    for (const quint32 swatch : {m_colors.background(), m_colors.foreground(), m_colors.cursor()}) {
        painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
        painter.setBrush(QColor::fromRgba(swatch));
        painter.drawRect(QRectF(x, y, kSwatch, kSwatch));
        x += kSwatch + 6;
    }
}

void ThemeTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the tile before release picks nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit picked(m_name);
}
