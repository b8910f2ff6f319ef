#include "platform/platform_opener.h"

#include <QFileInfo>
#include <QProcess>

Status PlatformOpener::openFile(const QString &path)
{
    // xdg-open picks the desktop's handler for the file's type; the path is its one argument.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {path}))
        return Status::failure(QStringLiteral("cannot start xdg-open for %1").arg(path));
    return {};
}

Status PlatformOpener::showInFolder(const QString &path)
{
    return openFile(QFileInfo(path).absolutePath());
}
