#pragma once

#include "core/logic/term/key_press.h"

#include <QString>

// The label a key binding names its key by: for a key that types a character, that character
// in upper case; for any other key its English name ("Page Up", "Numpad 0"); empty for a key
// without one.
class KeyLabel
{
public:
    static QString of(const KeyPress &press);
};
