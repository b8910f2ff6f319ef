/*
 * Lays out and paints a row of rounded name chips that wraps to the widget's width. Measuring and
 * painting both call layoutFor, so the reported height and the drawn chips agree. Nothing is
 * cached: the rectangles are computed again from the names and font on each call.
 */
#include "view/desktop/term/command/param_chips.h"

#include "view/look/custom_app_theme.h"

#include <QPainter>

namespace {
constexpr int kAcross = 8;
constexpr int kDown = 4;
constexpr int kChipHeight = 30;
constexpr int kChipPadding = 12;
constexpr int kRadius = 15;
constexpr int kTextPixels = 13;
constexpr int kFillAlpha = 40;
} // namespace

ParamChips::ParamChips(QWidget *parent) : QWidget(parent)
{
    QFont font = this->font();
    font.setPixelSize(kTextPixels);
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ParamChips::setNames(const QStringList &names)
{
    m_names = names;
    // The number of lines may have changed, so the parent layout has to ask for the height again;
    // update() alone would only repaint.
    updateGeometry();
    update();
}

QList<QRect> ParamChips::layoutFor(int width) const
{
    QList<QRect> chips;
    const QFontMetrics metrics(font());
    int x = 0;
    int y = 0;
    for (const QString &name : m_names) {
        const int chipWidth = qMin(width, metrics.horizontalAdvance(name) + 2 * kChipPadding);
        // For a width of 200 and chips of 90, 80 and 60, the first two start at x = 0 and 98; the
        // third would end at 186 + 60 = 246, so it moves to x = 0, y = 34. The x > 0 test keeps a
        // full-width chip from skipping an empty line.
        if (x > 0 && x + chipWidth > width) {
            x = 0;
            y += kChipHeight + kDown;
        }
        chips.append(QRect(x, y, chipWidth, kChipHeight));
        x += chipWidth + kAcross;
    }
    return chips;
}

int ParamChips::heightForWidth(int width) const
{
    const QList<QRect> chips = layoutFor(width);
    // QRect::bottom() is top + height - 1, hence the + 1: a last chip at y = 34 gives a height of
    // 64.
    return chips.isEmpty() ? 0 : chips.last().bottom() + 1;
}

QSize ParamChips::sizeHint() const
{
    return {width(), heightForWidth(qMax(width(), 1))};
}

void ParamChips::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = QColor::fromRgba(CustomAppTheme::kPrimary);
    fill.setAlpha(kFillAlpha);
    const QList<QRect> chips = layoutFor(width());
    const QFontMetrics metrics(font());
    for (qsizetype i = 0; i < chips.size(); ++i) {
        painter.setPen(QColor::fromRgba(CustomAppTheme::kPrimary));
        painter.setBrush(fill);
        // The half-pixel inset keeps the one pixel outline inside the chip's rectangle.
        painter.drawRoundedRect(QRectF(chips[i]).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect text = chips[i].adjusted(kChipPadding, 0, -kChipPadding, 0);
        painter.drawText(text, Qt::AlignCenter, metrics.elidedText(m_names[i], Qt::ElideRight, text.width()));
    }
}
