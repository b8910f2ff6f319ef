#pragma once

#include <QStringList>

// Disk usage of the server, one line per file system, as the monitor reads it.
struct FileSystemData
{
    QStringList fileSystems;

    bool operator==(const FileSystemData &) const = default;
};
