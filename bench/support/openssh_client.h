#pragma once

#include <QString>
#include <QStringList>

class SshdFixture;

// OpenSSH's client against a fixture's sshd, as the benchmarks run it beside the session: no config of the
// machine, the fixture's client key, the host key taken as it comes.
class OpensshClient
{
public:
    static QString program();
    // The options every run shares and the login, last on the command line but for the remote command.
    static QStringList login(const SshdFixture &sshd);
    // With a pty (-tt) the server's terminal layer carries the output, as it does for a session.
    static QStringList arguments(const SshdFixture &sshd, const QString &command, bool pty);
    // Seconds of one run of the command, its output thrown away.
    static double seconds(const SshdFixture &sshd, const QString &command, bool pty);
};
