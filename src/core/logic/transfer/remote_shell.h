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
    // Success when the status printed last is 0; else the command's own words, or the status.
    static Status exitStatusOf(const QByteArray &output);
    // Runs the command once on the connection; done hears its exit status.
    static void run(SshConnection *client, const QString &command, std::function<void(Status)> done);
};
