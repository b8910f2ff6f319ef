#pragma once

#include "timed_samples.h"

#include <QString>
#include <QStringList>

#include <optional>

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
    // One run of `PREFIX ssh ... COMMAND`, its output thrown away: its wall time and its children's CPU less
    // those of the quickest of a few runs of `PREFIX ssh ... true`, so the figure leaves the login out. A
    // prefix runs the client in a terminal. Nothing when a run did not finish.
    static std::optional<TimedRun> copy(const SshdFixture &sshd, const QString &command, bool pty,
                                        const QStringList &prefix = {});
};
