#include "lrzsz_pipe.h"

#include <QTest>

LrzszPipe::LrzszPipe(ZmodemEngine::OfferHandler offers, ZmodemEngine::RequestHandler requests)
    : m_engine(std::make_unique<ZmodemEngine>([this](QByteArrayView bytes) { terminal.append(bytes); },
                                              [this](QByteArrayView bytes) {
                                                  if (m_process.state() == QProcess::Running)
                                                      m_process.write(bytes.data(), bytes.size());
                                              },
                                              std::move(offers), std::move(requests)))
{
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, m_engine.get(),
                     [this] { m_engine->fromShell(m_process.readAllStandardOutput()); });
}

LrzszPipe::~LrzszPipe()
{
    m_process.disconnect();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void LrzszPipe::start(const QString &program, const QStringList &arguments, const QString &folder,
                      const QByteArray &before)
{
    m_engine->fromShell(before);
    m_process.setWorkingDirectory(folder);
    m_process.start(program, arguments);
    m_process.waitForStarted();
}

bool LrzszPipe::finishes(int timeoutMs)
{
    return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning && !m_engine->isTransferring(); },
                           timeoutMs);
}
