#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// Sits between a UTF-8 session's shell and its terminal, in both directions, where file transfers are
// told apart from terminal traffic. Every byte passes straight on.
class ZmodemStage
{
public:
    using Pass = std::function<void(QByteArrayView bytes)>;

    ZmodemStage(Pass toTerminal, Pass toShell);

    void fromShell(QByteArrayView chunk);
    void fromUser(QByteArrayView bytes);

private:
    Pass m_toTerminal;
    Pass m_toShell;
};
