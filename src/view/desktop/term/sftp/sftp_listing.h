#pragma once

#include "core/model/file_item.h"
#include "core/ssh/sftp_entry.h"

#include <QList>
#include <QString>

// How a folder listing turns into the panel's rows, and the path rules of its entries.
class SftpListing
{
public:
    static QString getFileType(const QString &name);
    static QString formatFileSize(qint64 bytes);
    static QString formatDate(const QDateTime &time);
    static FileItem itemOf(const SftpEntry &entry);
    // ".", "..", hidden folders, folders, files, hidden files.
    static QList<FileItem> sorted(QList<FileItem> items);
    static QList<FileItem> itemsOf(const QList<SftpEntry> &entries);

    // The name under the folder; a name that begins with "/" stands for itself.
    static QString entryPath(const QString &folder, const QString &name);
    static QString parentOf(const QString &path);
    // A typed path: absolute as it is, relative ones under the current folder.
    static QString resolveTyped(const QString &current, const QString &typed);
    // A name as the panel shows it: control characters and the bidirectional embeddings, overrides and
    // isolates written as escapes (a backslash too), so two names never look alike and none reorders or
    // breaks the text around it.
    static QString shownName(const QString &name);
};
