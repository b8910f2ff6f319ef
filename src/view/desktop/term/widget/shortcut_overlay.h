#pragma once

#include "core/model/shortcut_model.h"

#include <QList>

// The overlay that lists the key bindings. It shows nothing yet.
class ShortcutOverlay
{
public:
    // Shows the overlay, or refreshes it with the list when it is already open.
    static void show(const QList<ShortcutModel> &) {}
};
