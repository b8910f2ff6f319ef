#pragma once

#include <QSlider>

// A slider that the mouse wheel moves only once it has the focus (a click or Tab gave it):
// a page scrolled with the wheel passes over it without changing the setting.
class FocusedWheelSlider : public QSlider
{
    Q_OBJECT
public:
    explicit FocusedWheelSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
