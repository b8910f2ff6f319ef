/*
 * Types a command into a session's terminal and waits until the shell's output shows the marker.
 */
#include "shell_marker.h"

#include "bench_session_world.h"
#include "core/model/term_model.h"
#include "core/ssh/ssh_connection.h"
#include "core/term/terminal_emulator.h"

bool ShellMarker::run(TermModel &model, const QString &command, const QByteArray &marker)
{
    MarkerWatch watch(marker);
    // Connected before typing, so a quick answer is not missed, and disconnected before the local
    // watch it refers to goes.
    const QMetaObject::Connection tap = QObject::connect(model.sshClient, &SshConnection::shellOutput, model.sshClient,
                                                         [&watch](const QByteArray &chunk) { watch.onChunk(chunk); });
    model.terminal.textInput(typedLine(command, marker));
    const bool seen = BenchSessionWorld::waitFor([&watch] { return watch.seen; });
    QObject::disconnect(tap);
    return seen;
}

QString ShellMarker::typedLine(const QString &command, const QByteArray &marker)
{
    // BENCH_DONE is typed as BENCH''_DONE, which the shell joins again. The marker must be longer
    // than five characters, or the typed line would hold it whole.
    return QStringLiteral("%1; echo %2''%3\r")
        .arg(command, QString::fromLatin1(marker.left(5)), QString::fromLatin1(marker.mid(5)));
}
