#pragma once

#include "core/logic/term/key_press.h"
#include "core/model/shortcut_model.h"

#include <QList>

#include <optional>

// Which key binding a key press starts.
class ShortcutMatcher
{
public:
    // The first binding, in list order, whose key is the pressed one and whose Ctrl, Shift
    // and Alt flags are exactly the modifiers held (either side's key counts; Meta is not
    // looked at). A binding without a key never matches.
    static std::optional<ShortcutModel> isShortcutPressed(const KeyPress &press, const QList<ShortcutModel> &list);
};
