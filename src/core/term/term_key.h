#pragma once

#include <QFlags>

// Keys that are not plain characters; characters go through TerminalEmulator::charInput.
enum class TermKey {
    Enter, Tab, Backspace, Escape,
    Up, Down, Left, Right,
    Home, End, Insert, Delete, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadDecimal, KeypadDivide, KeypadMultiply, KeypadSubtract, KeypadAdd, KeypadEnter,
};

// Values are xterm's modifier bits, so the parameter of a modified key is 1 + the flags.
enum class TermModifier { Shift = 1, Alt = 2, Ctrl = 4 };
Q_DECLARE_FLAGS(TermModifiers, TermModifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(TermModifiers)
