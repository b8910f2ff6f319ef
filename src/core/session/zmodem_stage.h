#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

class TerminalEmulator;

// Sits between a UTF-8 session's shell and its terminal, in both directions, where file transfers are
// told apart from terminal traffic. The transfer engine comes later; for now every byte passes straight on.
class ZmodemStage
{
public:
    using ToShell = std::function<void(QByteArrayView bytes)>;

    ZmodemStage(TerminalEmulator &terminal, ToShell toShell);

    void fromShell(const QByteArray &chunk);
    void fromUser(QByteArrayView bytes);

private:
    TerminalEmulator &m_terminal;
    ToShell m_toShell;
};
