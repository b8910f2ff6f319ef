#pragma once

#include <QDateTime>
#include <QString>

// One line of an SFTP folder listing.
struct SftpEntry
{
    QString name;
    quint64 size = 0;
    bool isFolder = false;
    quint32 permissions = 0;
    QDateTime modified;
};
