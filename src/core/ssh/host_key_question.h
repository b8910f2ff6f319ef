#pragma once

#include <QString>
#include <QStringList>

// A server whose key is not trusted yet: met for the first time, or its key differs from the one
// accepted before. The user accepts or refuses the key.
struct HostKeyQuestion
{
    QString address;
    quint16 port = 0;
    QString keyType;
    // "SHA256:" and the unpadded base64 of the key's SHA-256, as OpenSSH prints it.
    QString fingerprint;
    // The keys accepted before for this server, in the same form; empty on a first contact.
    QStringList previousFingerprints;
    // The file the accepted keys are kept in.
    QString knownHostsFile;

    bool keyChanged() const { return !previousFingerprints.isEmpty(); }

    // "address:port", an IPv6 address in brackets.
    QString serverText() const
    {
        const QString shown = address.contains(u':') ? u'[' + address + u']' : address;
        return shown + u':' + QString::number(port);
    }
};
