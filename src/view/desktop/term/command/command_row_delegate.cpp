/*
 * Paints one command row by hand: an optional hover tint, an icon on the left, then two text lines
 * sharing the rest of the width. The name comes from the index's display role and the code from
 * CommandListModel::CodeRole. The geometry is derived from option.rect, and sizeHint fixes the
 * height it works with.
 */
#include "view/desktop/term/command/command_row_delegate.h"

#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/term/command/command_list_model.h"

#include <QPainter>

namespace {
constexpr int kIconSize = 22;
constexpr int kPadding = 10;
constexpr int kNamePixels = 14;
constexpr int kCodePixels = 12;
constexpr int kHoverAlpha = 28;
} // namespace

void CommandRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The pen and font change below; the matching restore at the end keeps them from leaking into
    // the next row, which shares this painter.
    painter->save();
    const QRect row = option.rect;
    if (option.state & QStyle::State_MouseOver) {
        QColor hover = QColor::fromRgba(CustomAppTheme::kPrimary);
        hover.setAlpha(kHoverAlpha);
        painter->fillRect(row, hover);
    }
    const QRect icon(row.left() + kPadding, row.center().y() - kIconSize / 2, kIconSize, kIconSize);
    painter->drawPixmap(icon, MaterialIcon::pixmap(QStringLiteral("code"), QColor::fromRgba(CustomAppTheme::kPrimary), kIconSize));

    // QRect::right() is left + width - 1, so with the row at x = 0 the icon covers 10 to 31 and
    // the text starts at 41.
    const int textLeft = icon.right() + kPadding;
    const int textWidth = row.right() - kPadding - textLeft;
    const int half = row.height() / 2;
    QFont font = option.font;
    font.setPixelSize(kNamePixels);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::WindowText));
    const QRect nameRect(textLeft, row.top(), textWidth, half);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignBottom,
                      QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    font.setPixelSize(kCodePixels);
    font.setBold(false);
    painter->setFont(font);
    painter->setPen(QColor::fromRgba(CustomAppTheme::kGrey));
    // Line breaks become spaces, so the code keeps to its one line.
    QString code = index.data(CommandListModel::CodeRole).toString();
    code.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // With a 56 pixel row, half is 28: the name sits at the bottom of 0 to 27 and the code at the
    // top of 30 to 55, leaving a 2 pixel gap.
    const QRect codeRect(textLeft, row.top() + half + 2, textWidth, half - 2);
    painter->drawText(codeRect, Qt::AlignLeft | Qt::AlignTop, QFontMetrics(font).elidedText(code, Qt::ElideRight, textWidth));
    painter->restore();
}

QSize CommandRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The width of 0 asks for nothing; paint elides to the width the view hands it.
    return {0, kRowHeight};
}
