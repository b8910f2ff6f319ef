#pragma once

#include <QString>

// One entry of the SFTP panel's listing.
struct FileItem
{
    QString name;
    bool isFolder = false;
    qint64 size = 0;

    bool operator==(const FileItem &) const = default;
};
