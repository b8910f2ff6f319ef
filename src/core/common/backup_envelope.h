#pragma once

#include "base/result.h"

#include <QByteArray>

// The binary form of an encrypted backup: "OVRB", version, scrypt parameters (log2 N, r, p),
// a 16-byte salt, then the AES-256-GCM nonce (12 bytes), ciphertext and tag (16 bytes).
// Every header field feeds the key or is checked, so a change anywhere fails the tag.
class BackupEnvelope
{
public:
    struct KdfParams
    {
        quint8 log2N = 15;
        quint8 r = 8;
        quint8 p = 1;
        bool operator==(const KdfParams &) const = default;
    };

    static constexpr char kMagic[] = "OVRB";
    static constexpr quint8 kVersion = 1;
    static constexpr int kSaltSize = 16;
    static constexpr int kNonceSize = 12;
    static constexpr int kTagSize = 16;
    static constexpr int kHeaderSize = 4 + 1 + 3 + kSaltSize;

    // Refuses parameters outside the caps, which would let a stored backup demand gigabytes
    // or minutes of key derivation.
    static Status checkParams(const KdfParams &params);
    static Result<BackupEnvelope> decode(const QByteArray &bytes);

    QByteArray encode() const;

    KdfParams params;
    QByteArray salt;
    // Nonce, ciphertext and tag, as AesGcm seals them.
    QByteArray sealed;
};
