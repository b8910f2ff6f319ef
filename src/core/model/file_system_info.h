#pragma once

#include <QJsonObject>
#include <QString>

// One mounted file system as df prints it; sizes in KB.
struct FileSystemInfo
{
    QString fs;
    QString type;
    qint64 size = 0;
    qint64 available = 0;
    QString percent;
    QString mount;

    // Texts empty and sizes 0 when missing; a value that is not text makes the whole row empty.
    static FileSystemInfo fromJson(const QJsonObject &map);

    bool operator==(const FileSystemInfo &) const = default;
};
