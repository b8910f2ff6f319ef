#pragma once

#include <QString>

// A server met for the first time: the user accepts or refuses its key.
struct HostKeyQuestion
{
    QString address;
    quint16 port = 0;
    QString keyType;
    // "SHA256:" and the unpadded base64 of the key's SHA-256, as OpenSSH prints it.
    QString fingerprint;
};
