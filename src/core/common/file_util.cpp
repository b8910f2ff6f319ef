/*
 * Copies single files, printing the outcome, and creates folders, returning it.
 */
#include "core/common/file_util.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

void FileUtil::copyFile(const QString &source, const QString &target)
{
    // Tested before the target is removed, so a missing source leaves the old target in place. A
    // folder as source is refused here too.
    if (!QFileInfo(source).isFile()) {
        qWarning().noquote() << kMissingSourceText.toString() + source;
        return;
    }
    // QFile::copy never overwrites, so an existing target goes first.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        qWarning().noquote() << kCopyFailedText.toString() + QStringLiteral("cannot replace ") + target;
        return;
    }
    QFile file(source);
    if (!file.copy(target)) {
        qWarning().noquote() << kCopyFailedText.toString() + file.errorString();
        return;
    }
    qInfo().noquote() << kCopiedText.toString() + target;
}

Status FileUtil::ensureDirectoryExists(const QString &path)
{
    // An existing folder counts as success. A plain file of that name falls through to mkpath(),
    // which fails.
    if (QFileInfo(path).isDir()) {
        qInfo().noquote() << kFolderExistsText + path;
        return {};
    }
    if (!QDir().mkpath(path))
        return Status::failure(QStringLiteral("cannot create the folder %1").arg(path));
    return {};
}
