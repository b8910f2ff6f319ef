#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

#include <functional>

class SshConnection;

// Commands run on the host for the session tools: every path in them is one single-quoted shell word, and
// what decides their outcome is their exit status.
class RemoteShell
{
public:
    // The command as it runs: its error output joined to its output, its exit status printed last.
    static QString withExitStatus(const QString &command);
    struct Exit
    {
        int status = 0;
        // The command's output and errors, the status line taken off.
        QString words;

        // The command's own words, or the status where it said nothing.
        QString reason() const;
    };

    // The status printed last and what came before it, or why there is none.
    static Result<Exit> exitOf(const QByteArray &output);
    // Success when the status printed last is 0; else the command's own words, or the status.
    static Status exitStatusOf(const QByteArray &output);
    // Runs the command once on the connection; done hears its exit status.
    static void run(SshConnection *client, const QString &command, std::function<void(Status)> done);
    // The same, for commands whose statuses other than 0 do not all mean failure.
    static void runForExit(SshConnection *client, const QString &command, std::function<void(Result<Exit>)> done);
};
