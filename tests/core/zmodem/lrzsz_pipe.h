#pragma once

#include "core/zmodem/zmodem_engine.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <memory>

// lrzsz's sz or rz as a local child on pipes, joined to a ZMODEM engine as a shell would be: the child's
// output goes to the engine, the engine's answers to the child's input. What the engine passes to the
// terminal is kept in terminal.
class LrzszPipe
{
public:
    LrzszPipe(ZmodemEngine::OfferHandler offers, ZmodemEngine::RequestHandler requests);
    ~LrzszPipe();

    // Runs the program (sz or rz) with the arguments in the folder; the terminal first sees `before`.
    void start(const QString &program, const QStringList &arguments, const QString &folder,
               const QByteArray &before = {});
    bool finishes(int timeoutMs = 60000);

    ZmodemEngine &engine() { return *m_engine; }
    QProcess &process() { return m_process; }
    QByteArray terminal;

private:
    QProcess m_process;
    std::unique_ptr<ZmodemEngine> m_engine;
};
