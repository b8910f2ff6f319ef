#include "zmodem_stage.h"

#include "core/term/terminal_emulator.h"

ZmodemStage::ZmodemStage(TerminalEmulator &terminal, ToShell toShell)
    : m_terminal(terminal), m_toShell(std::move(toShell))
{
}

void ZmodemStage::fromShell(const QByteArray &chunk)
{
    m_terminal.write(chunk);
}

void ZmodemStage::fromUser(QByteArrayView bytes)
{
    m_toShell(bytes);
}
