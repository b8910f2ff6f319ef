/*
 * Hides a widget first, then queues its deletion; null is ignored.
 */
#include "view/desktop/term/page/widget_retirement.h"

#include <QWidget>

void WidgetRetirement::retire(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}
