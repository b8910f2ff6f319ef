#pragma once

#include "base/result.h"

#include <QString>

// Fresh key files from OpenSSH's ssh-keygen, without a passphrase; the public key lies beside as "<path>.pub".
class SshKeygen
{
public:
    enum class Type { Ed25519, Rsa };

    static Status generate(const QString &privateKeyPath, Type type);

    // "SHA256:" and the unpadded base64 of the key blob's SHA-256, the form OpenSSH and libssh print.
    static Result<QString> fingerprint(const QString &publicKeyPath);
};
