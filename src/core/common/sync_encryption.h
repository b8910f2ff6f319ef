#pragma once

#include "core/common/backup_envelope.h"
#include "base/result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The backup cipher: `content` is standard base64 of a BackupEnvelope. Key derivation and the
// cipher run on the thread pool; results come back on the UI thread, and are dropped when
// this object is gone by then. Derived keys are kept for the session, so repeated uploads and
// restores with the same password derive once.
class SyncEncryption : public QObject
{
    Q_OBJECT

public:
    using Encrypted = std::function<void(Result<QString> content)>;
    using Decrypted = std::function<void(Result<QByteArray> text)>;

    // Derived keys kept at most; each is one password with one salt.
    static constexpr int kCachedKeys = 4;
    // The failure of a readable backup that the password does not open (or whose sealed part was
    // altered, which the cipher cannot tell apart); any other failure is of the backup itself.
    static constexpr QLatin1StringView kNotOpened{"The password does not open the backup."};

    explicit SyncEncryption(BackupEnvelope::KdfParams params = {});

    // The plaintext is made on the pool thread too, so a large one is never written on the UI
    // thread; `text` must only read values it owns.
    void encryption(const QString &password, std::function<QByteArray()> text, Encrypted done);
    // Fails for every damaged, foreign or wrongly keyed content, before anything is returned.
    void decode(const QString &password, const QString &content, Decrypted done);

    // Both run on the calling thread; key may be empty, and is then derived.
    static Result<QString> seal(const QString &password, const BackupEnvelope::KdfParams &params,
                                const QByteArray &salt, QByteArray &key, const QByteArray &text);
    static Result<QByteArray> open(const QString &password, const BackupEnvelope &envelope, QByteArray &key);

private:
    struct CachedKey
    {
        QString password;
        BackupEnvelope::KdfParams params;
        QByteArray salt;
        QByteArray key;
    };

    // Without a salt any key of the password and parameters will do.
    static const CachedKey *find(const QList<CachedKey> &keys, const QString &password,
                                 const BackupEnvelope::KdfParams &params, const QByteArray *salt);
    void remember(CachedKey entry);

    BackupEnvelope::KdfParams m_params;
    QList<CachedKey> m_keys;
};
