/*
 * Runs socat with two raw ptys and learns their device paths from the notices it prints on
 * standard error. start() ends an earlier socat, launches a new one and has readDevicePaths()
 * gather notices until both ends are ready; on failure it ends socat again. The path getters serve
 * what the last such reading found.
 */
#include "serial_pair.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

namespace {

const QString kSocat = QStringLiteral("/usr/bin/socat");
const QString kPtyEnd = QStringLiteral("pty,raw,echo=0");
constexpr int kStartTimeoutMs = 5000;
constexpr int kPollMs = 50;

// socat's notices at -d -d: one "PTY is <path>" per end, then this once both are ready.
const QRegularExpression kPtyLine(QStringLiteral("PTY is (\\S+)"));
const QByteArray kReadyLine = "starting data transfer loop";

} // namespace

Status SerialPair::start()
{
    stop();
    m_process = makePeerProcess();
    m_process->start(kSocat, {QStringLiteral("-d"), QStringLiteral("-d"), kPtyEnd, kPtyEnd});
    const Status ready = readDevicePaths();
    if (!ready)
        stop();
    return ready;
}

void SerialPair::stop()
{
    m_process.reset();
}

QString SerialPair::firstPath() const
{
    // value() gives an empty string when no path is known, where at() would assert.
    return m_paths.value(0);
}

QString SerialPair::secondPath() const
{
    return m_paths.value(1);
}

QString SerialPair::standInLibraryPath()
{
    return QStringLiteral(OVRANT_FAKE_SERIALPORT_PATH);
}

Status SerialPair::readDevicePaths()
{
    m_paths.clear();
    QByteArray notices;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!notices.contains(kReadyLine)) {
        // Checked on each pass, so a socat that exits early fails at once instead of using up the
        // five seconds.
        if (deadline.hasExpired() || m_process->state() == QProcess::NotRunning)
            return Status::failure(QStringLiteral("socat did not start: ") + QString::fromLocal8Bit(notices)
                                   + m_process->errorString());
        m_process->waitForReadyRead(kPollMs);
        notices += m_process->readAllStandardError();
    }
    for (const QRegularExpressionMatch &match : kPtyLine.globalMatch(QString::fromLocal8Bit(notices)))
        m_paths << match.captured(1);
    if (m_paths.size() != 2)
        return Status::failure(QStringLiteral("socat named no two ptys: ") + QString::fromLocal8Bit(notices));
    return {};
}
