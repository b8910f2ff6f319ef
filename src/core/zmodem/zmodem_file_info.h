#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// What a ZFILE subpacket says of a file: its name, a NUL, then "size mtime mode serial files bytes"
// (size and counts decimal, mtime and mode octal), each field optional from the right.
struct ZmodemFileInfo
{
    QString name;
    std::optional<qint64> size;
    std::optional<qint64> modificationTime;
    std::optional<QString> mode;
    std::optional<qint64> filesRemaining;
    std::optional<qint64> bytesRemaining;

    // Lenient: a malformed field and those after it count as absent; the name decodes as UTF-8.
    static ZmodemFileInfo parse(QByteArrayView subpacket);
    // An absent modification time is sent as 0, which receivers read as unknown.
    QByteArray encode() const;
};
