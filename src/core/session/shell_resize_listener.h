#pragma once

#include "core/term/terminal_events.h"

#include <QPointer>

class SshConnection;
class TerminalEmulator;

// Tells the remote pty each new size of the terminal, for as long as it lives.
class ShellResizeListener : private TerminalEvents
{
public:
    ShellResizeListener(TerminalEmulator &terminal, SshConnection &client);
    ~ShellResizeListener() override;
    ShellResizeListener(const ShellResizeListener &) = delete;
    ShellResizeListener &operator=(const ShellResizeListener &) = delete;

private:
    void resized(int cols, int rows) override;

    TerminalEmulator &m_terminal;
    // The connection may be abandoned to its thread before the road lets go of this listener.
    QPointer<SshConnection> m_client;
};
