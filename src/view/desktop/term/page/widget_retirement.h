#pragma once

class QWidget;

// Takes a widget off the screen at once and deletes it once the event that led here is
// handled: the widget may be the one whose click asked for its end.
class WidgetRetirement
{
public:
    static void retire(QWidget *widget);
};
