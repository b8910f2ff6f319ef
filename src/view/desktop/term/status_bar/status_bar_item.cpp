/*
 * Turns raw Qt events into what subclasses build on: a left press that is let go inside the widget
 * becomes pressed, and a palette change becomes a call to followPalette.
 */
#include "view/desktop/term/status_bar/status_bar_item.h"

#include <QEvent>
#include <QMouseEvent>

StatusBarItem::StatusBarItem(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

QColor StatusBarItem::shade(const QWidget *widget, qreal opacity)
{
    QColor color = widget->palette().color(QPalette::WindowText);
    color.setAlphaF(float(opacity));
    return color;
}

void StatusBarItem::mousePressEvent(QMouseEvent *event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void StatusBarItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the item before letting go cancels the press.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit pressed(event->globalPosition().toPoint());
}

void StatusBarItem::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        followPalette();
}
