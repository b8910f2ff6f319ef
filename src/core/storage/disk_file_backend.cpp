/*
 * Carries out the store's file operations on the disk and reports failures as a Status or Result.
 * Qt does the plain work, while replacing and flushing go to FileDurability.
 */
#include "core/storage/disk_file_backend.h"

#include "core/storage/disk_store_file.h"
#include "platform/file_durability.h"
#include "platform/file_privacy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

Status DiskFileBackend::makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return Status::failure(QStringLiteral("Cannot create the folder %1.").arg(path));
    // mkpath() also succeeds for a folder that exists, so that one is restricted as well; parents
    // created on the way are not passed on.
    FilePrivacy::restrictFolder(path);
    return {};
}

bool DiskFileBackend::exists(const QString &path) const
{
    return QFileInfo::exists(path);
}

Status DiskFileBackend::remove(const QString &path)
{
    QFile file(path);
    if (!file.remove())
        return Status::failure(QStringLiteral("Cannot delete %1: %2").arg(path, file.errorString()));
    return {};
}

Status DiskFileBackend::replace(const QString &from, const QString &to)
{
    return FileDurability::replace(from, to);
}

Status DiskFileBackend::flushFolder(const QString &path)
{
    return FileDurability::flushFolder(path);
}

Result<std::unique_ptr<StoreFile>> DiskFileBackend::open(const QString &path, bool truncate)
{
    auto file = std::make_unique<DiskStoreFile>(path);
    Status opened = file->open(truncate);
    if (!opened)
        return Result<std::unique_ptr<StoreFile>>::failure(opened.error());
    // The caller becomes the sole owner; after a failed open the file object is destroyed here.
    return std::unique_ptr<StoreFile>(std::move(file));
}
