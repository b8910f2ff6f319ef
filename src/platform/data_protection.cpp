/*
 * Turns secrets into prefixed Base64 text sealed with AES-GCM, and back. Both directions get their
 * key from key(), which loads it from the key folder, or has it created, at first need and then
 * keeps it in memory. The prefix alone decides whether a stored value is treated as sealed.
 */
#include "platform/data_protection.h"

#include "platform/aes_gcm.h"
#include "platform/protection_key_file.h"

#include <QFile>
#include <QStandardPaths>

namespace {
const QString Prefix = QStringLiteral("ovrant-dp1:");
const QString UnreadableValue = QStringLiteral("Protected value is damaged, tampered with or under another key");

QString defaultKeyFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Ovrant");
}
}

DataProtection::DataProtection(QString keyFolder)
    : m_keyFolder(keyFolder.isEmpty() ? defaultKeyFolder() : std::move(keyFolder))
{
}

Result<QString> DataProtection::protect(const QString &clear) const
{
    const Result<QByteArray> key = this->key();
    if (!key)
        return Result<QString>::failure(key.error());
    const Result<QByteArray> sealed = AesGcm::seal(key.value(), clear.toUtf8());
    if (!sealed)
        return Result<QString>::failure(sealed.error());
    return Prefix + QString::fromLatin1(sealed.value().toBase64());
}

Result<QString> DataProtection::unprotect(const QString &stored) const
{
    // A clear value returns before the key is asked for, so reading it neither needs nor creates a
    // key file.
    if (!isProtected(stored))
        return stored;
    const Result<QByteArray> key = this->key();
    if (!key)
        return Result<QString>::failure(key.error());
    // Without the abort option, invalid characters would be skipped and the damage would show only
    // when the data is opened.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(Prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return Result<QString>::failure(UnreadableValue);
    const Result<QByteArray> clear = AesGcm::open(key.value(), *decoded);
    if (!clear)
        return Result<QString>::failure(UnreadableValue);
    return QString::fromUtf8(clear.value());
}

bool DataProtection::isProtected(const QString &stored)
{
    return stored.startsWith(Prefix);
}

QString DataProtection::damagedKeyCopy() const
{
    // The existence check comes first because key() would otherwise create a key file just for
    // this question.
    if (QFile::exists(ProtectionKeyFile::path(m_keyFolder)))
        key();
    return ProtectionKeyFile::damagedCopy(m_keyFolder);
}

Result<QByteArray> DataProtection::key() const
{
    if (m_key)
        return *m_key;
    Result<QByteArray> loaded = ProtectionKeyFile::loadOrCreate(m_keyFolder);
    // Only a key that loaded is kept; after a failure the next call tries again.
    if (loaded)
        m_key = loaded.value();
    return loaded;
}
