#include "zmodem_stage.h"

ZmodemStage::ZmodemStage(Pass toTerminal, Pass toShell) : m_toTerminal(std::move(toTerminal)), m_toShell(std::move(toShell))
{
}

void ZmodemStage::fromShell(QByteArrayView chunk)
{
    m_toTerminal(chunk);
}

void ZmodemStage::fromUser(QByteArrayView bytes)
{
    m_toShell(bytes);
}
