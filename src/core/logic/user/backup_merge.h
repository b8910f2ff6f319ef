#pragma once

#include "base/result.h"
#include "core/logic/user/sync_bundle_records.h"

#include <functional>

// Merges a read backup into the repositories, one collection after the other in a fixed order,
// each in one write: a record whose id is stored replaces it as the repository's update does, a
// new one is added, tunnels are added or replaced under their uuid. Nothing is deleted. A failed
// write stops the merge; its error names the collections merged before it and those left as
// they were. UI thread.
class BackupMerge
{
public:
    using Done = std::function<void(Status)>;

    static void updateLocalData(const SyncBundleRecords &records, Done done);
};
