#include "core/logic/configs/installer_file_name.h"

#include "core/common/windows_file_name.h"

#include <QRegularExpression>

QString InstallerFileName::of(const QUrl &url)
{
    // Decoded, "%2F" and "%5C" are separators too; only what follows the last one counts.
    const QString path = url.path(QUrl::FullyDecoded);
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = WindowsFileName::sanitizeWindowsFileName(path.mid(cut + 1));
    // Windows drops trailing dots and blanks, which would turn "..." into an empty name.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty() || isDeviceName(name))
        return QString(kFallback);
    return name;
}

bool InstallerFileName::isDeviceName(const QString &name)
{
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name.trimmed()).hasMatch();
}
