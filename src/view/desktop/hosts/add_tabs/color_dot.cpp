/*
 * Paints a filled circle of fixed size and, when an icon name is given, a white icon centred on
 * it.
 */
#include "view/desktop/hosts/add_tabs/color_dot.h"

#include "view/common/material_icon.h"

#include <QPainter>

namespace {
// The icon leaves a ring of the colour around it.
constexpr double kIconShare = 0.7;
}

ColorDot::ColorDot(const QColor &color, int diameter, const QString &iconName, QWidget *parent)
    : QWidget(parent), m_color(color), m_iconName(iconName)
{
    setFixedSize(diameter, diameter);
}

void ColorDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(rect());
    if (m_iconName.isEmpty())
        return;
    // A dot of 20 pixels gets an icon of 14.
    const int size = qRound(width() * kIconShare);
    const QRect target(QPoint(0, 0), QSize(size, size));
    // Shifting by the difference of the two centres puts the icon in the middle: from 6 to 9 in
    // that example, 3 pixels each way.
    painter.drawPixmap(target.translated(rect().center() - target.center()), MaterialIcon::pixmap(m_iconName, Qt::white, size));
}
