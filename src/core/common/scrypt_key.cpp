/*
 * Derives a fixed-size key with OpenSSL's scrypt.
 */
#include "core/common/scrypt_key.h"

#include <openssl/evp.h>

namespace {
// Above the largest block the envelope's caps allow (128 * r * N with r 16, N 2^18).
constexpr quint64 kMaxMemory = 600ull * 1024 * 1024;
} // namespace

Result<QByteArray> ScryptKey::derive(const QString &password, const QByteArray &salt,
                                     const BackupEnvelope::KdfParams &params)
{
    // Comes first because the shift and the memory limit below rely on parameters within the
    // envelope's caps.
    if (const Status ok = BackupEnvelope::checkParams(params); !ok)
        return Result<QByteArray>::failure(ok.error());
    const QByteArray secret = password.toUtf8();
    QByteArray key(kKeySize, Qt::Uninitialized);
    // scrypt takes N itself, so a log2N of 15 is passed as 32768. The largest allowed block, 128 *
    // 16 * 2^18 bytes, is 512 MiB and fits under the limit.
    const int derived = EVP_PBE_scrypt(secret.constData(), size_t(secret.size()),
                                       reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()),
                                       quint64(1) << params.log2N, params.r, params.p, kMaxMemory,
                                       reinterpret_cast<unsigned char *>(key.data()), size_t(key.size()));
    if (derived != 1)
        return Result<QByteArray>::failure(QStringLiteral("The backup key could not be derived."));
    return key;
}
