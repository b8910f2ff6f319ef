#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The sshd_config of one fixture. Every file it names lies in the fixture's own folder; nothing comes from /etc/ssh.
class SshdConfig
{
public:
    struct Options
    {
        bool usePam = false;
        bool sftp = true;
        // Run for the SFTP subsystem (through the user's shell) in place of the built-in server.
        QString sftpCommand;
        // The shells see this folder as their HOME (sshd still starts them in the account's own home).
        QString home;
        // Where remote forwards may listen: "no" keeps them on loopback, "clientspecified" takes the address asked for.
        QString gatewayPorts = QStringLiteral("no");
    };

    SshdConfig(QString folder, quint16 port, QStringList hostKeyPaths, Options options);

    // Holds one file per user name, named after the user.
    static QString authorizedKeysFolder(const QString &folder);
    QByteArray text() const;
    Status writeTo(const QString &path) const;

private:
    QString m_folder;
    quint16 m_port;
    QStringList m_hostKeyPaths;
    Options m_options;
};
