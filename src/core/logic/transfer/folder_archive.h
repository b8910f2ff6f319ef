#pragma once

#include "base/result.h"

#include <QString>

// Folders as gzip-compressed tar archives, streamed through libarchive: neither side is ever held whole in
// memory.
class FolderArchive
{
public:
    // Writes the folder under its own name: its folders (empty ones too), its files with their mode and time,
    // and its links as links, never followed.
    static Status pack(const QString &folder, const QString &tarball);
    // Unpacks into outputFolder and nowhere else: an entry with an absolute name or a ".." segment, and one
    // that would be written through a link already there, is skipped. The last segment of every name is
    // cleaned for Windows. Links inside the archive are made as links.
    static Status extract(const QString &tarball, const QString &outputFolder);
};
