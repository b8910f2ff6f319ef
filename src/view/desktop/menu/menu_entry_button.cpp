/*
 * Draws one menu entry and fades its background in and out. The button does not decide its own
 * looks: it reports the pointer through pointerInside, and its owner answers with setLooks(). The
 * fade runs on m_level, which the animation moves between 0 and 1 and paintEvent() turns into an
 * opacity.
 */
#include "view/desktop/menu/menu_entry_button.h"

#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/menu/menu_paint.h"

#include <QEnterEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <utility>

namespace {
constexpr int kHeight = 44;
constexpr int kPadding = 14;
constexpr int kIconSize = 20;
constexpr int kGap = 12;
constexpr int kTextPixelSize = 14;
constexpr qreal kRadius = 8;
constexpr qreal kBackgroundOpacity = 0.1;
constexpr QRgb kBadgeColor = 0xFFFF9800;
constexpr int kBadgePixelSize = 9;
constexpr int kBadgePadding = 4;
constexpr int kBadgeHeight = 15;
} // namespace

// The entry is kept by reference, so it must outlive the button; those from MenuEntry::table() do.
MenuEntryButton::MenuEntryButton(const MenuEntry &entry, QWidget *parent)
    : QAbstractButton(parent), m_entry(entry), m_background(new QVariantAnimation(this))
{
    setText(tr(entry.text));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_background->setDuration(kBackgroundMs);
    m_background->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_background, &QVariantAnimation::valueChanged, this, [this](const QVariant &level) {
        m_level = level.toReal();
        update();
    });
}

// Colour and weight change at once, the background only when "selected or hovered" as a whole
// flips. Clicking a hovered entry makes it selected too, but the background was already there, so
// no fade starts.
void MenuEntryButton::setLooks(bool selected, bool hovered)
{
    // Has to be read before the two flags are overwritten, as hasBackground() is computed from
    // them.
    const bool hadBackground = hasBackground();
    m_selected = selected;
    m_hovered = hovered;
    update();
    if (hadBackground == hasBackground())
        return;
    const qreal level = hasBackground() ? 1.0 : 0.0;
    m_background->stop();
    // The looks a menu starts with are there at once.
    if (!isVisible()) {
        m_level = level;
        return;
    }
    // Starts from the present level, not from 0 or 1, so a fade turned round midway does not jump:
    // left at 0.4, it goes from 0.4 down to 0.
    m_background->setStartValue(m_level);
    m_background->setEndValue(level);
    m_background->start();
}

QSize MenuEntryButton::sizeHint() const
{
    return {kPadding * 2 + kIconSize + kGap + fontMetrics().horizontalAdvance(text()), kHeight};
}

void MenuEntryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    MenuPaint::roundedBox(painter, rect(), MenuPaint::tint(*this, kBackgroundOpacity * m_level), kRadius);

    const QColor color = m_selected ? QColor::fromRgba(CustomAppTheme::kPrimary) : palette().color(QPalette::WindowText);
    // Centres the icon: at a height of 44 it starts at (44 - 20) / 2 = 12.
    const int top = (height() - kIconSize) / 2;
    painter.drawPixmap(kPadding, top, MaterialIcon::pixmap(QString::fromLatin1(m_entry.icon), color, kIconSize));

    QFont font = this->font();
    font.setPixelSize(kTextPixelSize);
    // Set before the text is measured for the badge, because bold text is wider and the badge
    // would otherwise overlap it.
    font.setBold(m_selected);
    painter.setFont(font);
    painter.setPen(color);
    // The text starts at 14 + 20 + 12 = 46, past padding, icon and gap.
    const int left = kPadding + kIconSize + kGap;
    const QRect textRect(left, 0, width() - left, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    if (m_entry.beta)
        paintBadge(painter, left + QFontMetrics(font).horizontalAdvance(text()) + kGap / 2);
}

// left is where the entry's text ends plus half a gap. The box is as wide as its text plus 4
// pixels on either side, and a radius of half its height makes the ends round.
void MenuEntryButton::paintBadge(QPainter &painter, int left) const
{
    QFont font = this->font();
    font.setPixelSize(kBadgePixelSize);
    font.setBold(true);
    const QString badge = QString::fromLatin1(kBetaText);
    const QRect box(left, (height() - kBadgeHeight) / 2,
                    QFontMetrics(font).horizontalAdvance(badge) + 2 * kBadgePadding, kBadgeHeight);
    MenuPaint::roundedBox(painter, box, QColor::fromRgba(kBadgeColor), kBadgeHeight / 2.0);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, badge);
}

void MenuEntryButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // Remembered so that hideEvent() can tell whether a leave still has to be reported.
    m_pointerInside = true;
    emit pointerInside(true);
}

void MenuEntryButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_pointerInside = false;
    emit pointerInside(false);
}

// A hidden entry hears no leave of the pointer.
void MenuEntryButton::hideEvent(QHideEvent *event)
{
    // The flag is cleared as it is read, so the owner hears one leave if the pointer was inside
    // and nothing if it was not.
    QAbstractButton::hideEvent(event);
    if (std::exchange(m_pointerInside, false))
        emit pointerInside(false);
}
