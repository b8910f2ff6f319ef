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
    // The owner's uid, -1 when the server gives none.
    qint64 owner = -1;
    QDateTime modified;
};
