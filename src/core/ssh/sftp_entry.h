#pragma once

#include <QDateTime>
#include <QString>

// One line of an SFTP folder listing.
struct SftpEntry
{
    QString name;
    quint64 size = 0;
    // Whether the server gave the size at all.
    bool sizeKnown = false;
    bool isFolder = false;
    quint32 permissions = 0;
    // The owner's uid and group's gid, -1 when the server gives none.
    qint64 owner = -1;
    qint64 group = -1;
    // The hard links to it as a folder listing shows them; 0 where it does not.
    quint32 links = 0;
    QDateTime modified;
};
