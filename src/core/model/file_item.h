#pragma once

#include <QDateTime>
#include <QString>

// One entry of the SFTP panel's listing.
struct FileItem
{
    static constexpr char kFolderType[] = "folder";

    QString name;
    // The type word: "folder", else the word of the name's extension.
    QString type;
    qint64 size = 0;
    QDateTime modifiedTime;
    // "#2196F3" for folders, empty (none) for every other entry.
    QString iconColor;

    bool isFolder() const { return type == QLatin1String(kFolderType); }
    // The colour of the type word, empty for the theme's icon colour.
    QString color() const;
    // The icon's name for the type word.
    QString icon() const;

    bool operator==(const FileItem &) const = default;
};
