#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

// The side menu's boxes: rounded, filled, without a border line.
class MenuPaint
{
public:
    // The surface's text colour at that opacity: a light box on a dark UI, a dark one on a light UI.
    static QColor tint(const QWidget &widget, qreal opacity);
    static void roundedBox(QPainter &painter, const QRectF &rect, const QColor &color, qreal radius);
    // The whole widget as a box.
    static void roundedBox(QWidget &widget, const QColor &color, qreal radius);
};
