#pragma once

#include <QString>
#include <Qt>

// What a key event tells about the key: the toolkit's key code, the modifiers held and the
// text it types. Kept apart from QKeyEvent so that matching runs without a window.
struct KeyPress
{
    int key = 0; // a Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text;
};
