/*
 * Paints one centred icon over an optional hover fill; the setters store their values and request
 * a repaint, and paintEvent() reads them.
 */
#include "view/look/icon_button.h"

#include "view/common/material_icon.h"

#include <QPainter>

namespace {
constexpr int kPressedDarkening = 120;
}

IconButton::IconButton(const QString &iconName, QSize size, QWidget *parent)
    : QAbstractButton(parent), m_iconName(iconName), m_size(size)
{
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the pointer enters or leaves; otherwise the hover fill could appear or
    // vanish late.
    setAttribute(Qt::WA_Hover);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void IconButton::setIconName(const QString &name)
{
    m_iconName = name;
    update();
}

void IconButton::setColors(const QColor &icon, const QColor &hover)
{
    m_iconColor = icon;
    m_hoverColor = hover;
    update();
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (underMouse() && m_hoverColor.alpha() > 0)
        painter.fillRect(rect(), isDown() ? m_hoverColor.darker(kPressedDarkening) : m_hoverColor);
    const QColor color = m_iconColor.isValid() ? m_iconColor : palette().color(QPalette::WindowText);
    const QPixmap glyph = MaterialIcon::pixmap(m_iconName, color, kIconSize);
    const QRect target(QPoint(0, 0), QSize(kIconSize, kIconSize));
    // Moves the icon by the distance between the centres: in a 30-pixel button 14 - 8 = 6 pixels.
    painter.drawPixmap(target.translated(rect().center() - target.center()), glyph);
}
