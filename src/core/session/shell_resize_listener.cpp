/*
 * Registers itself with the terminal for exactly its own lifetime and passes each new size to the
 * connection while that still exists.
 */
#include "shell_resize_listener.h"

#include "core/ssh/ssh_connection.h"
#include "core/term/terminal_emulator.h"

ShellResizeListener::ShellResizeListener(TerminalEmulator &terminal, SshConnection &client)
    : m_terminal(terminal), m_client(&client)
{
    m_terminal.addListener(*this);
}

ShellResizeListener::~ShellResizeListener()
{
    m_terminal.removeListener(*this);
}

void ShellResizeListener::resized(int cols, int rows)
{
    if (m_client)
        m_client->resizeShell(cols, rows);
}
