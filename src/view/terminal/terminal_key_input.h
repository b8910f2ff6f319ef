#pragma once

#include "core/term/term_key.h"

#include <optional>

class QKeyEvent;
class TerminalEmulator;

// Turns a key event into terminal input: named keys (arrows, function keys, Enter, Tab, keypad)
// and characters typed with Ctrl or Alt. Plain typed text is left to the view, which reports it
// to its insert callback first.
class TerminalKeyInput
{
public:
    // Whether the event was such a key; the terminal may still have sent nothing for it.
    static bool send(TerminalEmulator &term, const QKeyEvent &event);

    static TermModifiers modifiersOf(const QKeyEvent &event);
    static std::optional<TermKey> keyOf(const QKeyEvent &event);

private:
    static char32_t characterOf(const QKeyEvent &event);
};
