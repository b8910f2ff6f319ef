#pragma once

#include "base/result.h"

#include <QByteArray>

// AES-256-GCM under a caller's key. Sealed data is nonce | ciphertext | tag, so it carries
// everything needed to open it again except the key.
class AesGcm
{
public:
    static constexpr int KeySize = 32;

    static Result<QByteArray> seal(const QByteArray &key, const QByteArray &clear);
    // Fails when the data was changed, cut or sealed under another key.
    static Result<QByteArray> open(const QByteArray &key, const QByteArray &sealed);
};
