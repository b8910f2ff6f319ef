/*
 * Times runs of the ssh program and builds its command lines. A copy first times a few logins that
 * run only `true`, then the real command, and takes the quickest login off the result.
 */
#include "openssh_client.h"

#include "bench_session_world.h"
#include "support/sshd_fixture.h"
#include "support/test_account.h"

#include <QElapsedTimer>
#include <QProcess>

#include <sys/resource.h>

namespace {

// One login varies by more than a short payload takes, and taking off a slow one left a negative rate.
constexpr int kLoginRuns = 3;

std::optional<TimedRun> runProgram(const QStringList &line)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The kernel's figure for children grows over the whole life of this process, so one run is
    // the difference of two readings. A child is counted only once it has been waited for, hence
    // the second reading after the finish.
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    process.start(line.first(), line.mid(1));
    if (!BenchSessionWorld::waitForFinished(process) || process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return TimedRun{timer.nsecsElapsed() / 1e9, cpuSeconds(RUSAGE_CHILDREN) - cpuBefore};
}

} // namespace

QString OpensshClient::program()
{
    return QStringLiteral("ssh");
}

QStringList OpensshClient::login(const SshdFixture &sshd)
{
    return {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("/dev/null"),
            QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=no"),
            QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=/dev/null"),
            QStringLiteral("-i"), sshd.clientKeyPath(), QStringLiteral("-p"), QString::number(sshd.port()),
            TestAccount::currentUser() + "@" + SshdFixture::host()};
}

QStringList OpensshClient::arguments(const SshdFixture &sshd, const QString &command, bool pty)
{
    return QStringList{pty ? QStringLiteral("-tt") : QStringLiteral("-T")} << login(sshd) << command;
}

std::optional<TimedRun> OpensshClient::copy(const SshdFixture &sshd, const QString &command, bool pty,
                                            const QStringList &prefix)
{
    const auto once = [&](const QString &remote) {
        // The first item becomes the program, so a prefix is started with ssh among its arguments;
        // an empty prefix starts ssh itself.
        return runProgram(prefix + (QStringList{program()} << arguments(sshd, remote, pty)));
    };
    std::optional<TimedRun> login;
    for (int run = 0; run < kLoginRuns; ++run) {
        const std::optional<TimedRun> next = once(QStringLiteral("true"));
        if (!next)
            return std::nullopt;
        // The quickest login is kept whole, so its CPU comes from the same run as its time.
        if (!login || next->seconds < login->seconds)
            login = next;
    }
    const std::optional<TimedRun> whole = once(command);
    if (!whole)
        return std::nullopt;
    // A login of 0.3 s and a whole run of 2.3 s leave 2.0 s.
    return TimedRun{whole->seconds - login->seconds, whole->cpu - login->cpu};
}
