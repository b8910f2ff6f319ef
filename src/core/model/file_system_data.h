#pragma once

#include "core/model/file_system_info.h"

#include <QList>

#include <optional>

// Disk usage of the server, one entry per mounted file system in the order the host printed them.
struct FileSystemData
{
    QList<FileSystemInfo> fsSize;

    // A missing or malformed list is empty.
    static FileSystemData fromJson(const QJsonObject &map);
    // The entry mounted exactly at "/".
    std::optional<FileSystemInfo> getRoot() const;

    bool operator==(const FileSystemData &) const = default;
};
