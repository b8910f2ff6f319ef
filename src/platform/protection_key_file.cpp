#include "platform/protection_key_file.h"

#include "platform/aes_gcm.h"
#include "platform/file_durability.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QTemporaryFile>

#include <openssl/rand.h>

namespace {
const QString KeyFileName = QStringLiteral("data-protection.key");
const QString WrongSize = QStringLiteral("wrong size");

QHash<QString, QString> &damagedCopies()
{
    static QHash<QString, QString> copies;
    return copies;
}

Result<QByteArray> failure(const QString &what, const QString &path, const QString &reason)
{
    return Result<QByteArray>::failure(QStringLiteral("%1 %2: %3").arg(what, path, reason));
}
}

QString ProtectionKeyFile::path(const QString &folder)
{
    return QDir(folder).filePath(KeyFileName);
}

Result<QByteArray> ProtectionKeyFile::loadOrCreate(const QString &folder)
{
    if (!QFile::exists(path(folder)))
        return create(folder);
    Result<QByteArray> key = read(path(folder));
    if (!key && key.error().endsWith(WrongSize))
        return replaceDamaged(folder);
    return key;
}

QString ProtectionKeyFile::damagedCopy(const QString &folder)
{
    return damagedCopies().value(QDir::cleanPath(folder));
}

// The damaged file may still be of use to whoever recovers it, so it is renamed, not replaced.
Result<QByteArray> ProtectionKeyFile::replaceDamaged(const QString &folder)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString copy = path(folder) + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFile::exists(copy); ++n)
        copy = path(folder) + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path(folder), copy))
        return failure(QStringLiteral("Cannot keep the damaged key file"), path(folder), QStringLiteral("rename failed"));
    damagedCopies().insert(QDir::cleanPath(folder), copy);
    return create(folder);
}

Result<QByteArray> ProtectionKeyFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("Cannot read key file"), path, file.errorString());
    const QByteArray key = file.read(AesGcm::KeySize + 1);
    if (key.size() != AesGcm::KeySize)
        return failure(QStringLiteral("Key file"), path, WrongSize);
    return key;
}

// The key is written whole to a private temporary file and only then given its name, which
// never replaces an existing file: a second copy starting at the same moment keeps the key
// that got there first.
Result<QByteArray> ProtectionKeyFile::create(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return failure(QStringLiteral("Cannot create key folder"), folder, QStringLiteral("mkpath failed"));
    QByteArray key(AesGcm::KeySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), AesGcm::KeySize) != 1)
        return failure(QStringLiteral("Cannot make key"), folder, QStringLiteral("no random bytes available"));
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".%1-XXXXXX").arg(KeyFileName)));
    const bool written = file.open() && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        && file.write(key) == key.size() && file.flush();
    if (!written)
        return failure(QStringLiteral("Cannot write key file"), file.fileName(), file.errorString());
    if (const Status flushed = FileDurability::flush(file); !flushed)
        return Result<QByteArray>::failure(flushed.error());
    // Failing to name it mostly means another copy named its key first; read that one.
    if (!file.rename(path(folder)))
        return read(path(folder));
    file.setAutoRemove(false);
    if (const Status flushed = FileDurability::flushFolder(folder); !flushed)
        return Result<QByteArray>::failure(flushed.error());
    return key;
}
