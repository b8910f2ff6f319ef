#include "sshd_config.h"

#include <QFile>

SshdConfig::SshdConfig(QString folder, quint16 port, QStringList hostKeyPaths, Options options)
    : m_folder(std::move(folder)), m_port(port), m_hostKeyPaths(std::move(hostKeyPaths)), m_options(options)
{
}

QString SshdConfig::authorizedKeysFolder(const QString &folder)
{
    return folder + "/authorized_keys";
}

QByteArray SshdConfig::text() const
{
    const QString pam = m_options.usePam ? QStringLiteral("yes") : QStringLiteral("no");
    QStringList lines{
        QStringLiteral("ListenAddress 127.0.0.1"),
        QStringLiteral("Port %1").arg(m_port),
        QStringLiteral("PidFile %1/sshd.pid").arg(m_folder),
        // One authorized-keys file per user name, so root and the test account share the fixture's key.
        QStringLiteral("AuthorizedKeysFile %1/%u").arg(authorizedKeysFolder(m_folder)),
        // The files live in a temporary folder whose owner and modes sshd would otherwise refuse.
        QStringLiteral("StrictModes no"),
        // PAM is what checks the test account's password, and it needs sshd to run as root.
        QStringLiteral("UsePAM %1").arg(pam),
        QStringLiteral("PasswordAuthentication %1").arg(pam),
        QStringLiteral("KbdInteractiveAuthentication %1").arg(pam),
        QStringLiteral("PubkeyAuthentication yes"),
        QStringLiteral("PermitRootLogin yes"),
        QStringLiteral("AllowTcpForwarding yes"),
        QStringLiteral("GatewayPorts %1").arg(m_options.gatewayPorts),
        QStringLiteral("UseDNS no"),
        QStringLiteral("LogLevel VERBOSE"),
        // Many sessions log in at once in some tests; the default starts dropping them after ten.
        QStringLiteral("MaxStartups 100"),
        // As Debian's own sshd: a client's locale reaches the shell.
        QStringLiteral("AcceptEnv LANG LC_*"),
    };
    // The shells of the tests keep no history, so what one test types never lands in the account's
    // history file that another test reads. sshd takes only its first SetEnv line, so both share one.
    QString environment = QStringLiteral("SetEnv HISTFILE=/dev/null");
    if (!m_options.home.isEmpty())
        environment += QStringLiteral(" HOME=") + m_options.home;
    lines << environment;
    if (m_options.sftp)
        lines << QStringLiteral("Subsystem sftp %1")
                     .arg(m_options.sftpCommand.isEmpty() ? QStringLiteral("internal-sftp") : m_options.sftpCommand);
    for (const QString &key : m_hostKeyPaths)
        lines << QStringLiteral("HostKey %1").arg(key);
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

Status SshdConfig::writeTo(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text()) < 0)
        return Status::failure(path + ": " + file.errorString());
    return {};
}
