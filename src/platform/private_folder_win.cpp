#include "platform/private_folder.h"

#include <QDir>

// The user's temporary folder lies in the profile, which only the user may enter.
Result<QString> PrivateFolder::ensure(const QString &name)
{
    const QString folder = QDir::temp().filePath(QString::fromLatin1(kName) + QLatin1Char('/') + name);
    if (!QDir().mkpath(folder))
        return Result<QString>::failure(QStringLiteral("the folder %1 could not be made").arg(folder));
    return folder;
}

void PrivateFolder::restrictFile(const QString &) {}
