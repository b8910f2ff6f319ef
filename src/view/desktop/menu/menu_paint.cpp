/*
 * Derives faint box colours from a widget's palette and fills rounded, borderless boxes.
 */
#include "view/desktop/menu/menu_paint.h"

#include <QPainter>
#include <QWidget>

QColor MenuPaint::tint(const QWidget &widget, qreal opacity)
{
    QColor color = widget.palette().color(QPalette::WindowText);
    color.setAlphaF(opacity);
    return color;
}

void MenuPaint::roundedBox(QPainter &painter, const QRectF &rect, const QColor &color, qreal radius)
{
    // These settings stay on the painter after the call, so a caller that goes on to draw lines or
    // text must set its own pen.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, radius, radius);
}

void MenuPaint::roundedBox(QWidget &widget, const QColor &color, qreal radius)
{
    // Opens its own painter, so call it from a paintEvent that has no other painter active on the
    // widget.
    QPainter painter(&widget);
    roundedBox(painter, widget.rect(), color, radius);
}
