#include "view/desktop/setting/focused_wheel_slider.h"

#include <QWheelEvent>

FocusedWheelSlider::FocusedWheelSlider(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent)
{
    // QSlider's own policy takes the focus from the wheel too.
    setFocusPolicy(Qt::StrongFocus);
}

void FocusedWheelSlider::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        return QSlider::wheelEvent(event);
    // Left to the scrolling page around it.
    event->ignore();
}
