/*
 * Gets an exit status out of a channel that returns only output: each command is followed by an
 * echo of its status, and exitOf takes that last line off again. run reduces the result to success
 * or failure, runForExit hands over status and words for the caller to judge. Without a
 * connection, done is called at once, before the call returns.
 */
#include "core/logic/transfer/remote_shell.h"

#include "core/ssh/ssh_connection.h"

#include <QStringList>

namespace {

const QString kExitFailed = QStringLiteral("exit status %1");
const QString kNoExitStatus = QStringLiteral("the command gave no exit status");
const QString kNoConnection = QStringLiteral("the session's connection is closed");

} // namespace

QString RemoteShell::withExitStatus(const QString &command)
{
    // The semicolon lets echo run after a failure too.
    return command + QStringLiteral(" 2>&1; echo $?");
}

Result<RemoteShell::Exit> RemoteShell::exitOf(const QByteArray &output)
{
    // "a\nb\n2\n" gives status 2 and the words "a\nb". Splitting an empty text still yields one
    // empty line, so takeLast has something to take and the number test fails.
    QStringList lines = QString::fromUtf8(output).trimmed().split(QLatin1Char('\n'));
    bool number = false;
    const int status = lines.takeLast().trimmed().toInt(&number);
    if (!number)
        return Result<Exit>::failure(kNoExitStatus);
    return Exit{status, lines.join(QLatin1Char('\n')).trimmed()};
}

QString RemoteShell::Exit::reason() const
{
    return words.isEmpty() ? kExitFailed.arg(status) : words;
}

Status RemoteShell::exitStatusOf(const QByteArray &output)
{
    const Result<Exit> exit = exitOf(output);
    if (!exit)
        return Status::failure(exit.error());
    if (exit.value().status == 0)
        return {};
    return Status::failure(exit.value().reason());
}

void RemoteShell::run(SshConnection *client, const QString &command, std::function<void(Status)> done)
{
    if (!client)
        return done(Status::failure(kNoConnection));
    client->exec(withExitStatus(command), [done](Result<QByteArray> output) {
        done(output ? exitStatusOf(output.value()) : Status::failure(output.error()));
    });
}

void RemoteShell::runForExit(SshConnection *client, const QString &command, std::function<void(Result<Exit>)> done)
{
    if (!client)
        return done(Result<Exit>::failure(kNoConnection));
    client->exec(withExitStatus(command), [done](Result<QByteArray> output) {
        done(output ? exitOf(output.value()) : Result<Exit>::failure(output.error()));
    });
}
