/*
 * Paints a rounded frame without a fill, so derived cards only lay out their content inside it.
 */
#include "view/desktop/hosts/add_tabs/outlined_card.h"

#include "view/look/custom_app_theme.h"

#include <QPainter>

namespace {
constexpr int kRadius = 8;
constexpr double kFaintOpacity = 0.35;
} // namespace

OutlinedCard::OutlinedCard(QWidget *parent) : QWidget(parent), m_border(QColor::fromRgba(CustomAppTheme::kGrey))
{
    m_border.setAlphaF(kFaintOpacity);
}

void OutlinedCard::setBorderColor(const QColor &color)
{
    m_border = color;
    update();
}

void OutlinedCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_border);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel line is centred on its path; the inset of half a pixel keeps it whole inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}
