/*
 * Runs a program and blocks until it ends, turning a failed start, a timeout, a crash or a
 * non-zero exit into a failure that names the command line.
 */
#include "command_runner.h"

#include <QProcess>

namespace {

QString describe(const QString &program, const QStringList &arguments)
{
    return (QStringList{program} + arguments).join(QLatin1Char(' '));
}

} // namespace

Result<QByteArray> CommandRunner::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return Result<QByteArray>::failure(describe(program, arguments) + ": " + process.errorString());
    // A tool that reads its standard input gets end-of-file here instead of waiting for input
    // until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // kill() does not wait, so this lets the process end before QProcess is destroyed.
        process.waitForFinished();
        return Result<QByteArray>::failure(describe(program, arguments) + ": timed out");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return Result<QByteArray>::failure(QStringLiteral("%1: exit %2: %3")
                                               .arg(describe(program, arguments))
                                               .arg(process.exitCode())
                                               .arg(QString::fromLocal8Bit(process.readAllStandardError())));
    return process.readAllStandardOutput();
}
