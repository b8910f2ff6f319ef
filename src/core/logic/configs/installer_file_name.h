#pragma once

#include <QString>
#include <QUrl>

// The name an installer is saved under: the last segment of its URL's path made into one
// plain Windows file name. A segment that cannot be one (empty, "." or "..", a device name
// such as "CON" or "lpt1.exe") gives kFallback, so the file always lands inside its folder.
class InstallerFileName
{
public:
    static constexpr QLatin1StringView kFallback{"Ovrant-installer.exe"};

    static QString of(const QUrl &url);

private:
    static bool isDeviceName(const QString &name);
};
