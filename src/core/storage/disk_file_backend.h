#pragma once

#include "core/storage/store_file_backend.h"

// The real file system, through Qt and the platform's durability layer.
class DiskFileBackend : public StoreFileBackend
{
public:
    Status makeFolder(const QString &path) override;
    bool exists(const QString &path) const override;
    Status remove(const QString &path) override;
    Status replace(const QString &from, const QString &to) override;
    Status flushFolder(const QString &path) override;
    Result<std::unique_ptr<StoreFile>> open(const QString &path, bool truncate) override;
};
