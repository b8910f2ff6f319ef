#pragma once

#include <QString>

class TerminalEmulator;

// The system clipboard as plain text, for the terminal's copy and paste.
class TermClipboard
{
public:
    static void copy(const QString &text);
    // Where the system has one (X11), the selection that a middle click pastes.
    static void select(const QString &text);
    // Pastes the clipboard's text with Windows line ends made Unix ones, so a shell does not see
    // every line twice; an empty clipboard pastes nothing.
    static void pasteInto(TerminalEmulator &term);
    // The same for the selection a middle click pastes, where the system has one.
    static void pasteSelectionInto(TerminalEmulator &term);

private:
    static void paste(TerminalEmulator &term, QString text);
};
