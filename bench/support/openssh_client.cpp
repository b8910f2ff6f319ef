#include "openssh_client.h"

#include "bench_session_world.h"
#include "support/sshd_fixture.h"
#include "support/test_account.h"

#include <QElapsedTimer>
#include <QProcess>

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

double OpensshClient::seconds(const SshdFixture &sshd, const QString &command, bool pty)
{
    QProcess ssh;
    ssh.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    ssh.start(program(), arguments(sshd, command, pty));
    BenchSessionWorld::waitForFinished(ssh);
    return timer.nsecsElapsed() / 1e9;
}
