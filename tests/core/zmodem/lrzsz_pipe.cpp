/*
 * Joins a child process to a ZMODEM engine both ways: its standard output feeds the engine, and
 * the engine's answers go to its input. Call start first, then finishes, which runs an event loop
 * because bytes move only while events are handled.
 */
#include "lrzsz_pipe.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace {

// What the engine still has to read once the child has ended.
constexpr int kSettleMs = 5000;

} // namespace

LrzszPipe::LrzszPipe(ZmodemEngine::OfferHandler offers, ZmodemEngine::RequestHandler requests)
    : m_engine(std::make_unique<ZmodemEngine>([this](QByteArrayView bytes) { terminal.append(bytes); },
                                              [this](QByteArrayView bytes) {
                                                  // Answers made while no child is running are
                                                  // dropped, as nothing could read them.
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
    // Cut the signals first, so that output arriving during the kill and the wait no longer calls
    // the engine.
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
    // A loop of its own, woken by the child's output, so a benchmark is not paced by polling.
    if (m_process.state() != QProcess::NotRunning) {
        QEventLoop loop;
        // The timeout ends only this loop; the check below still decides, so a child that keeps
        // running gives false.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        QObject::connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning && !m_engine->isTransferring(); },
                           kSettleMs);
}
