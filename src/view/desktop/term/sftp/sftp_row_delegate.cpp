/*
 * Paints one listing row in layers: the striped background, the icon at the left, then the name
 * above a line of details. What it shows comes from the index, the name through the display role
 * and the rest through the roles of this class, which the model has to fill. The delegate keeps no
 * state of its own between rows.
 */
#include "view/desktop/term/sftp/sftp_row_delegate.h"

#include "core/common/color_util.h"
#include "view/desktop/term/sftp/sftp_icons.h"
#include "view/desktop/term/sftp/sftp_listing.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>

namespace {

const QString kGoUp = QStringLiteral("返回上一级");
const QString kSizeLabel = QStringLiteral("文件大小: ");
const QString kModifiedLabel = QStringLiteral("最后修改: ");
constexpr int kPadding = 8;
constexpr int kRadius = 4;
constexpr int kNamePixels = 14;
constexpr int kDetailPixels = 12;

// Lightness runs from 0 to 255, so a window colour in the lower half counts as dark.
bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

void SftpRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view paints other rows with the same painter, so font, pen and hint changes are undone
    // at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette &palette = option.palette;
    const QColor window = palette.color(QPalette::Window);
    // Odd rows are the tinted stripes; the factor is above 1 on a dark window and below 1 on a
    // light one.
    QColor background = index.row() % 2 == 0
                            ? window
                            : ColorUtil::adjustColorBrightness(window, isDark(palette) ? 1.2 : 0.92);
    // Hovering adjusts the row's own stripe colour, not the plain window colour.
    if (option.state & QStyle::State_MouseOver)
        background = ColorUtil::adjustColorBrightness(background, isDark(palette) ? 1.3 : 0.96);
    QPainterPath row;
    row.addRoundedRect(QRectF(option.rect), kRadius, kRadius);
    painter->fillPath(row, background);

    const QString name = index.data(Qt::DisplayRole).toString();
    const QString colorName = index.data(ColorRole).toString();
    // An empty colour name means the entry has no colour of its own.
    const QColor iconColor = colorName.isEmpty() ? palette.color(QPalette::Text) : QColor(colorName);
    const QRect box = option.rect.adjusted(kPadding, 0, -kPadding, 0);
    const QRectF icon(box.left(), box.center().y() - kIconSize / 2.0, kIconSize, kIconSize);
    SftpIcons::paintEntry(*painter, icon, index.data(IconRole).toString(), iconColor);

    // The text starts 8 + 20 + 8 = 36 pixels from the row's left edge. A row of 48 keeps 40 pixels
    // after the margins, 20 for each line.
    const QRect text = box.adjusted(kIconSize + kPadding, 4, 0, -4);
    QFont nameFont = option.font;
    nameFont.setPixelSize(kNamePixels);
    nameFont.setBold(true);
    painter->setFont(nameFont);
    painter->setPen(palette.color(QPalette::Text));
    const QRect nameRect(text.left(), text.top(), text.width(), text.height() / 2);
    // Cutting in the middle keeps the start and the extension of a long name visible. The width is
    // measured with the bold nameFont, the one used for drawing.
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont).elidedText(name, Qt::ElideMiddle, nameRect.width()));

    QFont detailFont = option.font;
    detailFont.setPixelSize(kDetailPixels);
    painter->setFont(detailFont);
    QColor detail = palette.color(QPalette::Text);
    detail.setAlphaF(0.7);
    painter->setPen(detail);
    const QRect detailRect(text.left(), text.top() + text.height() / 2, text.width(), text.height() / 2);
    // ".." shows the way up in place of size and date; "." shows its size but no date.
    if (name == QLatin1String("..")) {
        painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter, kGoUp);
    } else {
        painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                          kSizeLabel + SftpListing::formatFileSize(index.data(SizeRole).toLongLong()));
        if (name != QLatin1String("."))
            painter->drawText(detailRect, Qt::AlignRight | Qt::AlignVCenter,
                              kModifiedLabel + SftpListing::formatDate(index.data(DateRole).toDateTime()));
    }
    painter->restore();
}

QSize SftpRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The height is fixed because paint splits it into two lines for fixed pixel fonts.
    return {option.rect.width(), kRowHeight};
}
