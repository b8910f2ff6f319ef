#pragma once

#include "core/storage/disk_file_backend.h"
#include "core/storage/type_registry.h"

#include <QStringList>

#include <array>

namespace app_startup_test {

// The real file system, noting each store file that was opened while a record serializer was
// still missing: such a file would be read with tags nobody can decode.
class RegistryWatchingBackend : public DiskFileBackend
{
public:
    static constexpr std::array kTypeIds{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    static constexpr int kFirstRecordTag = 32;

    const TypeRegistry *registry = nullptr;
    QStringList openedEarly;

    Result<std::unique_ptr<StoreFile>> open(const QString &path, bool truncate) override
    {
        if (!allRegistered())
            openedEarly.append(path);
        return DiskFileBackend::open(path, truncate);
    }

private:
    bool allRegistered() const
    {
        for (int id : kTypeIds) {
            if (!registry || !registry->adapterForTag(kFirstRecordTag + id))
                return false;
        }
        return true;
    }
};

} // namespace app_startup_test
