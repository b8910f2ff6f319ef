#pragma once

#include "view/desktop/home/system_window_actions.h"

// Hands moves and resizes to the window manager through the window's platform handle.
class NativeWindowActions : public SystemWindowActions
{
public:
    static NativeWindowActions &instance();

    void startMove(QWidget &window) override;
    void startResize(QWidget &window, Qt::Edges edges) override;
};
