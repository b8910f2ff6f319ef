#include "platform/platform_opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>

Status PlatformOpener::openFile(const QString &path)
{
    // Qt hands a local file to the shell's "open" verb itself, without cmd.exe.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return Status::failure(QStringLiteral("no program is associated with %1").arg(path));
    return {};
}

Status PlatformOpener::showInFolder(const QString &path)
{
    // Explorer reads "/select," and the path as two arguments; no command interpreter is involved.
    if (!QProcess::startDetached(QStringLiteral("explorer.exe"), {QStringLiteral("/select,"), QDir::toNativeSeparators(path)}))
        return Status::failure(QStringLiteral("cannot start Explorer for %1").arg(path));
    return {};
}
