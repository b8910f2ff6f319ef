#pragma once

#include "base/result.h"

#include <QString>
#include <QStringList>

#include <functional>

class TransferProgress;

// Folders as gzip-compressed tar archives, streamed through libarchive: neither side is ever held whole in
// memory. Both run for as long as the folder takes, so they belong on a thread other than the UI's; a
// progress given to them hears the bytes done and carries the token that cancels them.
class FolderArchive
{
public:
    using Sized = std::function<void(qint64 total)>;

    // Writes the folder under its own name: its folders (empty ones too), its files with their mode and time,
    // and its links as links, never followed. sized hears the bytes of all its files before they are read;
    // progress counts them as they are.
    static Status pack(const QString &folder, const QString &tarball, TransferProgress *progress = nullptr,
                       const Sized &sized = {});
    // Unpacks into outputFolder and nowhere else: an entry with an absolute name or a ".." segment, one that
    // would be written through a link already there, and a link whose target lies outside the folder the
    // archive unpacks (its first segment) are skipped; the answer names each skipped entry and why. The last
    // segment of every name is cleaned for Windows. progress counts the archive's bytes as they are read.
    static Result<QStringList> extract(const QString &tarball, const QString &outputFolder,
                                       TransferProgress *progress = nullptr);
};
