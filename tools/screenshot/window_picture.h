#pragma once

#include <QImage>

class QWidget;

// The main window as the user sees it: its own picture with the dialogs and toasts open above it
// laid over, each blended at its place. Those are windows of their own, which a grab of the main
// window leaves out, and a screen grab without a compositor shows their translucency as black.
class WindowPicture
{
public:
    static QImage of(QWidget &window);
};
