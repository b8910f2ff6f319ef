#pragma once

#include "core/zmodem/zmodem_engine.h"
#include "core/zmodem/zmodem_file_handlers.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// Sits between a UTF-8 session's shell and its terminal, in both directions: ZMODEM transfers started from
// the shell run here, with the pickers the session services register; every other byte passes straight on.
class ZmodemStage
{
public:
    using Pass = std::function<void(QByteArrayView bytes)>;
    using Print = ZmodemFileHandlers::Print;

    // print writes the transfer's own lines into the terminal.
    ZmodemStage(Pass toTerminal, Pass toShell, Print print);

    void fromShell(QByteArrayView chunk);
    // Typed bytes; dropped while a transfer runs, where Ctrl+C cancels it.
    void fromUser(QByteArrayView bytes);

private:
    ZmodemFileHandlers m_handlers;
    ZmodemEngine m_engine;
};
