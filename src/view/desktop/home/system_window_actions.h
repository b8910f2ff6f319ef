#pragma once

#include <Qt>

class QWidget;

// The window manager's part of moving and resizing a frameless window. Kept behind this
// interface so that the frame can be exercised where no window manager runs.
class SystemWindowActions
{
public:
    virtual ~SystemWindowActions() = default;

    // Both are asked for while the mouse button that started the gesture is still down.
    virtual void startMove(QWidget &window) = 0;
    virtual void startResize(QWidget &window, Qt::Edges edges) = 0;
};
