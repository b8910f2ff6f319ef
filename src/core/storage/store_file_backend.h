#pragma once

#include "base/result.h"
#include "core/storage/store_file.h"

#include <QString>

#include <memory>

// The file system as the store sees it; tests put a faulty one in its place.
class StoreFileBackend
{
public:
    virtual ~StoreFileBackend() = default;

    // Creates the folder with any missing parents.
    virtual Status makeFolder(const QString &path) = 0;
    virtual bool exists(const QString &path) const = 0;
    virtual Status remove(const QString &path) = 0;
    // Renames from over to, replacing an existing file in one step.
    virtual Status replace(const QString &from, const QString &to) = 0;
    virtual Status flushFolder(const QString &path) = 0;
    // Opens for reading and writing, creating the file; truncate empties it.
    virtual Result<std::unique_ptr<StoreFile>> open(const QString &path, bool truncate) = 0;
};
