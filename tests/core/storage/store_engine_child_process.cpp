/*
 * Runs the current test again in a second process and reads back what that child reports. The role
 * and argument travel in an environment variable that both sides name through variableFor(), and
 * the answers come back as marked lines on standard output. That output is taken in only by
 * waitForLines() and kill(), so lines() does not grow between those calls.
 */
#include "store_engine_child_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>

namespace store_engine_test {

namespace {

const QByteArray marker = QByteArrayLiteral("@@ ");

QString variableFor(const char *role)
{
    // The role "writer" gives OVRANT_STORE_CHILD_WRITER.
    return QStringLiteral("OVRANT_STORE_CHILD_%1").arg(QString::fromLatin1(role).toUpper());
}

} // namespace

ChildProcess::ChildProcess(const char *role, const QString &argument)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variableFor(role), argument);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), m_temporary.path());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
    m_process.start(QCoreApplication::applicationFilePath(), {filter});
    m_process.waitForStarted();
}

ChildProcess::~ChildProcess()
{
    kill();
}

QString ChildProcess::argumentFor(const char *role)
{
    return qEnvironmentVariable(variableFor(role).toLatin1().constData());
}

void ChildProcess::say(const QString &line)
{
    const QByteArray bytes = marker + line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Standard output is a pipe here and so fully buffered: without the flush, a kill would lose
    // lines already said.
    std::fflush(stdout);
}

bool ChildProcess::waitForLines(int count, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    // Output that has already arrived counts first, so a child that said enough and then exited
    // still passes.
    collect();
    while (m_lines.size() < count && m_process.state() == QProcess::Running && !deadline.hasExpired()) {
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        collect();
    }
    return m_lines.size() >= count;
}

void ChildProcess::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waiting for the exit also drains the pipe, so the collect() below sees the last lines
        // printed before the kill.
        m_process.waitForFinished();
    }
    collect();
}

// Keeps only whole lines: a line cut off by the kill was never said.
void ChildProcess::collect()
{
    m_pending += m_process.readAllStandardOutput();
    qsizetype end = m_pending.indexOf('\n');
    while (end >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (line.startsWith(marker))
            m_lines << QString::fromUtf8(line.mid(marker.size()));
        end = m_pending.indexOf('\n');
    }
}

} // namespace store_engine_test
