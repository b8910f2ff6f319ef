#pragma once

#include <QString>

class TermState;
class TerminalEmulator;

// Types text into sessions as a finished command line: the text as one paste, then Enter.
class CommandSender
{
public:
    // CR LF becomes LF; the paste markers and every C0 control but TAB and LF go, so the text can
    // neither end a bracketed paste early nor press Enter by itself.
    static QString shellText(const QString &text);
    // Bracketed while the remote side asked for it, then "\r". A terminal not joined to a
    // connection yet drops both.
    static void sendLine(TerminalEmulator &terminal, const QString &text);
    // Every session of the main pane, then of the split pane, in tab order.
    static void sendToAll(TermState &state, const QString &text);
};
