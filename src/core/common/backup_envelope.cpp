/*
 * Converts between an encrypted backup's fields and its flat bytes, without any cryptography.
 * decode checks length, magic, version and key parameters in that order before copying salt and
 * sealed data; encode writes the same layout unchecked, so its caller must supply a salt of
 * kSaltSize bytes.
 */
#include "core/common/backup_envelope.h"

namespace {
// kMagic also holds a terminating zero, which is not part of the format.
constexpr int kMagicSize = 4;
constexpr quint8 kMinLog2N = 10;
constexpr quint8 kMaxLog2N = 18;
constexpr quint8 kMaxR = 16;
constexpr quint8 kMaxP = 4;

Result<BackupEnvelope> refused(const char *why)
{
    return Result<BackupEnvelope>::failure(QString::fromLatin1(why));
}
} // namespace

Status BackupEnvelope::checkParams(const KdfParams &params)
{
    // scrypt needs about 128 * N * r bytes, so the caps of 18 and 16 allow 512 MiB.
    if (params.log2N < kMinLog2N || params.log2N > kMaxLog2N || params.r < 1 || params.r > kMaxR || params.p < 1
        || params.p > kMaxP)
        return Status::failure(QStringLiteral("The backup's key parameters are out of range."));
    return {};
}

Result<BackupEnvelope> BackupEnvelope::decode(const QByteArray &bytes)
{
    // The minimum is 24 + 12 + 16 = 52 bytes, an empty ciphertext; it also keeps the indexed reads
    // below in range.
    if (bytes.size() < kHeaderSize + kNonceSize + kTagSize)
        return refused("The backup is truncated.");
    if (!bytes.startsWith(QByteArrayView(kMagic, kMagicSize)))
        return refused("The text is not an encrypted backup.");
    if (quint8(bytes[kMagicSize]) != kVersion)
        return refused("The backup has an unknown version.");
    BackupEnvelope envelope;
    envelope.params = {quint8(bytes[kMagicSize + 1]), quint8(bytes[kMagicSize + 2]), quint8(bytes[kMagicSize + 3])};
    if (const Status ok = checkParams(envelope.params); !ok)
        return Result<BackupEnvelope>::failure(ok.error());
    envelope.salt = bytes.mid(kHeaderSize - kSaltSize, kSaltSize);
    envelope.sealed = bytes.mid(kHeaderSize);
    return envelope;
}

QByteArray BackupEnvelope::encode() const
{
    QByteArray bytes(kMagic, kMagicSize);
    bytes.reserve(kHeaderSize + sealed.size());
    bytes.append(char(kVersion));
    bytes.append(char(params.log2N));
    bytes.append(char(params.r));
    bytes.append(char(params.p));
    bytes.append(salt);
    bytes.append(sealed);
    return bytes;
}
