#pragma once

#include <QEvent>
#include <QObject>

// Counts the frames the widget it watches paints.
class PaintCounter : public QObject
{
public:
    int frames = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        frames += event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};
