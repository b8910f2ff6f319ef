#include "platform/platform_opener.h"

#include <QDesktopServices>

Status PlatformOpener::openFile(const QString &path)
{
    // Qt hands a local file to the shell's "open" verb itself, without cmd.exe.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return Status::failure(QStringLiteral("no program is associated with %1").arg(path));
    return {};
}
