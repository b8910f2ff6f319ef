#pragma once

#include <QString>

#include <optional>

// Everything one SSH client is given: the server, the user and the stored secrets, nothing from the machine.
struct SshHop
{
    QString name;
    QString address;
    quint16 port = 22;
    QString username;
    // Offered as stored, an empty one too; absent when the host stores none.
    std::optional<QString> password;
    // The stored key text (PEM or OpenSSH); empty when the hop has no key.
    QString privateKey;
    std::optional<QString> passphrase;
};
