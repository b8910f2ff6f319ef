/*
 * Paints a filled circle over the whole of a fixed 36 by 36 pixel widget and centres a short bold
 * text in it.
 */
#include "view/desktop/menu/menu_avatar.h"

#include "view/look/custom_app_theme.h"

#include <QPainter>

namespace {
constexpr int kSize = 36;
constexpr int kTextPixelSize = 11;
}

MenuAvatar::MenuAvatar(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kSize, kSize);
}

void MenuAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without an outline the circle stays inside rect(); a pen would draw partly beyond the edge
    // and be cut off.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(CustomAppTheme::kSecondary));
    painter.drawEllipse(rect());
    QFont font = this->font();
    font.setPixelSize(kTextPixelSize);
    font.setBold(true);
    painter.setFont(font);
    // Text on the secondary colour is black in both UI themes.
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, QString::fromLatin1(kText));
}
