/*
 * Passes move and resize requests from a widget to its platform window. A widget without a window
 * handle has nothing to pass them to, and the request is dropped.
 */
#include "view/desktop/home/native_window_actions.h"

#include <QWidget>
#include <QWindow>

NativeWindowActions &NativeWindowActions::instance()
{
    static NativeWindowActions actions;
    return actions;
}

void NativeWindowActions::startMove(QWidget &window)
{
    if (QWindow *handle = window.windowHandle())
        handle->startSystemMove();
}

void NativeWindowActions::startResize(QWidget &window, Qt::Edges edges)
{
    if (QWindow *handle = window.windowHandle())
        handle->startSystemResize(edges);
}
