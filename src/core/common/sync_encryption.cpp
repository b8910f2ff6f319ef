/*
 * Turns text into base64 envelopes and back, reusing derived keys where it can. Each request
 * copies what it needs from m_keys before its pool task starts, and the task works on those copies
 * alone. The key it used returns with the result, and the finishing step on the UI thread stores
 * it. The cache therefore needs no lock as long as encryption() and decode() are called on the UI
 * thread.
 */
#include "core/common/sync_encryption.h"

#include "core/common/off_thread.h"
#include "core/common/scrypt_key.h"
#include "platform/aes_gcm.h"


#include <openssl/rand.h>

#include <memory>
#include <optional>

namespace {
Result<QByteArray> randomSalt()
{
    QByteArray salt(BackupEnvelope::kSaltSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        return Result<QByteArray>::failure(QStringLiteral("No random salt available."));
    return salt;
}

// An empty `key` is derived and filled in place, so the caller can cache it. A key already present
// is used as it is and must belong to this password, salt and parameters.
Status ensureKey(const QString &password, const BackupEnvelope::KdfParams &params, const QByteArray &salt,
                 QByteArray &key)
{
    if (!key.isEmpty())
        return {};
    Result<QByteArray> derived = ScryptKey::derive(password, salt, params);
    if (!derived)
        return Status::failure(derived.error());
    key = std::move(derived).value();
    return {};
}

// What a pool task hands back: its result and the key it used, for the cache.
template <typename T>
struct Outcome
{
    T result;
    QByteArray key;
};
} // namespace

SyncEncryption::SyncEncryption(BackupEnvelope::KdfParams params) : m_params(params) {}

Result<QString> SyncEncryption::seal(const QString &password, const BackupEnvelope::KdfParams &params,
                                     const QByteArray &salt, QByteArray &key, const QByteArray &text)
{
    if (const Status ok = ensureKey(password, params, salt, key); !ok)
        return Result<QString>::failure(ok.error());
    Result<QByteArray> sealed = AesGcm::seal(key, text);
    if (!sealed)
        return Result<QString>::failure(sealed.error());
    // Salt and parameters travel with the sealed bytes, so the password alone is enough to derive
    // the key again.
    BackupEnvelope envelope{params, salt, std::move(sealed).value()};
    return QString::fromLatin1(envelope.encode().toBase64());
}

Result<QByteArray> SyncEncryption::open(const QString &password, const BackupEnvelope &envelope, QByteArray &key)
{
    if (const Status ok = ensureKey(password, envelope.params, envelope.salt, key); !ok)
        return Result<QByteArray>::failure(ok.error());
    return AesGcm::open(key, envelope.sealed);
}

void SyncEncryption::encryption(const QString &password, std::function<QByteArray()> text, Encrypted done)
{
    // Any salt will do here, since a new one would force another slow derivation. Salt and key
    // must then come from the same entry.
    const CachedKey *known = find(m_keys, password, m_params, nullptr);
    QByteArray salt;
    QByteArray key;
    if (known) {
        salt = known->salt;
        key = known->key;
    } else {
        Result<QByteArray> fresh = randomSalt();
        // This failure calls `done` before encryption() returns; the other outcomes arrive later
        // from the event loop.
        if (!fresh)
            return done(Result<QString>::failure(fresh.error()));
        salt = std::move(fresh).value();
    }
    const BackupEnvelope::KdfParams params = m_params;
    using Sealed = Outcome<Result<QString>>;
    OffThread::run<Sealed>(
        this,
        [password, params, salt, key, text = std::move(text)]() mutable {
            // seal() fills the task's own copy of the key when it was empty, so the key is read
            // for the result only afterwards.
            Result<QString> content = seal(password, params, salt, key, text());
            return Sealed{std::move(content), key};
        },
        [this, password, params, salt, done = std::move(done)](Sealed outcome) {
            if (outcome.result)
                remember({password, params, salt, outcome.key});
            done(std::move(outcome.result));
        });
}

void SyncEncryption::decode(const QString &password, const QString &content, Decrypted done)
{
    struct Opened
    {
        Result<QByteArray> result;
        std::optional<CachedKey> key;
    };
    // The known keys go along, so the base64 and envelope are read off the UI thread as well.
    OffThread::run<Opened>(
        this,
        [password, content, known = m_keys]() -> Opened {
            const QByteArray::FromBase64Result bytes =
                QByteArray::fromBase64Encoding(content.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            // Empty content decodes without an error, so it needs its own test.
            if (!bytes || content.isEmpty())
                return {Result<QByteArray>::failure(QStringLiteral("The backup is not base64 text.")), {}};
            Result<BackupEnvelope> envelope = BackupEnvelope::decode(*bytes);
            if (!envelope)
                return {Result<QByteArray>::failure(envelope.error()), {}};
            const BackupEnvelope &read = envelope.value();
            // Looked up by the envelope's own parameters and salt, not m_params, so backups made
            // with other settings open too.
            const CachedKey *hit = find(known, password, read.params, &read.salt);
            QByteArray key = hit ? hit->key : QByteArray();
            Result<QByteArray> text = open(password, read, key);
            // A key that opened the backup is the password's; a failed one may be a tampered salt.
            if (!text)
                return {Result<QByteArray>::failure(QString(kNotOpened)), {}};
            return {std::move(text), CachedKey{password, read.params, read.salt, key}};
        },
        [this, done = std::move(done)](Opened outcome) {
            if (outcome.key)
                remember(std::move(*outcome.key));
            done(std::move(outcome.result));
        });
}

const SyncEncryption::CachedKey *SyncEncryption::find(const QList<CachedKey> &keys, const QString &password,
                                                      const BackupEnvelope::KdfParams &params, const QByteArray *salt)
{
    for (const CachedKey &entry : keys) {
        if (entry.password == password && entry.params == params && (!salt || entry.salt == *salt))
            return &entry;
    }
    return nullptr;
}

void SyncEncryption::remember(CachedKey entry)
{
    // Two requests running together may both derive the same key; the second is dropped here. A
    // repeat does not move its entry forward.
    if (find(m_keys, entry.password, entry.params, &entry.salt))
        return;
    m_keys.prepend(std::move(entry));
    // New entries go in front, so a fifth key pushes out the one stored earliest.
    while (m_keys.size() > kCachedKeys)
        m_keys.removeLast();
}
