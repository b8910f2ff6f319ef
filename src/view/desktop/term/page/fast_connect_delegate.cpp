/*
 * Paints the rows of the quick connect list, reading all text through the model's roles. A valid
 * HeadingRole marks a group heading and anything else is drawn as a card; paint and sizeHint apply
 * the same test, so a row's height fits what is drawn in it. Card geometry is worked out from the
 * row's rectangle on each paint, and no state is kept between rows.
 */
#include "view/desktop/term/page/fast_connect_delegate.h"

#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/term/page/fast_connect_model.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kHeadingLeft = 6;
constexpr int kHeadingTop = 12;
constexpr qreal kHeadingPixels = 13.5;
constexpr int kCardMarginX = 2;
constexpr int kCardMarginY = 4;
constexpr int kCardRadius = 12;
constexpr int kPaddingX = 10;
constexpr int kBadgeRadius = 16;
constexpr int kBadgePixels = 13;
constexpr int kTitlePixels = 14;
constexpr int kSubtitlePixels = 12;
constexpr int kChevronSize = 18;
constexpr int kGap = 12;

QColor cardColor(const QStyleOptionViewItem &option)
{
    const QColor window = option.palette.color(QPalette::Window);
    // Hovering adds a second step to the card's colour in the same direction as the first, chosen
    // by the window's lightness both times so that the two steps cannot pull apart.
    QColor card = window.lightness() < 128 ? window.lighter(135) : window.darker(104);
    if (option.state & QStyle::State_MouseOver)
        card = window.lightness() < 128 ? card.lighter(120) : card.darker(104);
    return card;
}
} // namespace

void FastConnectDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view uses one painter for its rows, so the font, pen, brush and render hint set here
    // must not leak into the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QVariant heading = index.data(FastConnectModel::HeadingRole);
    if (heading.isValid())
        paintHeading(*painter, option, heading.toString());
    else
        paintCard(*painter, option, index);
    painter->restore();
}

void FastConnectDelegate::paintHeading(QPainter &painter, const QStyleOptionViewItem &option, const QString &text)
{
    QFont font = option.font;
    font.setPixelSize(qRound(kHeadingPixels));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(CustomAppTheme::kPrimary));
    // The inset applies to the top only, which centres the text in the lower 26 of the heading's
    // 38 pixels and leaves the gap above it, towards the previous group.
    painter.drawText(option.rect.adjusted(kHeadingLeft, kHeadingTop, -kHeadingLeft, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void FastConnectDelegate::paintCard(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The margins are inside the row: a row of 64 pixels holds a card of 56, and neighbouring
    // cards stand 8 apart.
    const QRect card = option.rect.adjusted(kCardMarginX, kCardMarginY, -kCardMarginX, -kCardMarginY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawRoundedRect(card.translated(0, 1), kCardRadius, kCardRadius);
    painter.setBrush(cardColor(option));
    painter.drawRoundedRect(card, kCardRadius, kCardRadius);

    const QRect badge(card.left() + kPaddingX, card.center().y() - kBadgeRadius, 2 * kBadgeRadius, 2 * kBadgeRadius);
    painter.setBrush(QColor::fromRgba(CustomAppTheme::kPrimary));
    painter.drawEllipse(badge);
    QFont font = option.font;
    font.setPixelSize(kBadgePixels);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, index.data(FastConnectModel::BadgeRole).toString());

    const QRect chevron(card.right() - kPaddingX - kChevronSize, card.center().y() - kChevronSize / 2, kChevronSize, kChevronSize);
    painter.drawPixmap(chevron, MaterialIcon::pixmap(QStringLiteral("chevron_right"), option.palette.color(QPalette::WindowText), kChevronSize));

    // The text gets what the badge and chevron leave. In a row 300 wide starting at 0, the badge
    // ends at 43 and the chevron starts at 269, so the text starts at 55 and is 202 wide.
    const int left = badge.right() + kGap;
    const int width = chevron.left() - kGap - left;
    font.setPixelSize(kTitlePixels);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(option.palette.color(QPalette::WindowText));
    // Title and subtitle lean towards the card's middle, one aligned to the bottom of the upper
    // half and the other to the top of the lower half, so they stay together whatever the font's
    // height.
    const QRect title(left, card.top() + 6, width, card.height() / 2 - 6);
    painter.drawText(title, Qt::AlignLeft | Qt::AlignBottom,
                     QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, width));
    font.setPixelSize(kSubtitlePixels);
    // The same font object drew the title, so its weight has to be set back.
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(CustomAppTheme::kGrey));
    const QRect subtitle(left, card.center().y() + 2, width, card.height() / 2 - 6);
    painter.drawText(subtitle, Qt::AlignLeft | Qt::AlignTop,
                     QFontMetrics(font).elidedText(index.data(FastConnectModel::SubtitleRole).toString(), Qt::ElideRight, width));
}

QSize FastConnectDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // Only the height matters here; the width is left at 0.
    return {0, index.data(FastConnectModel::HeadingRole).isValid() ? kHeadingHeight : kCardHeight};
}
