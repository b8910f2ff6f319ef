#pragma once

#include "base/result.h"
#include "core/logic/user/sync_bundle_records.h"

#include <functional>

// Merges a read backup into the repositories: a record whose id is stored replaces it through
// the repository's update, a new one is added, tunnels are added or replaced under their uuid.
// Nothing is deleted. The writes start kSlice per turn of the event loop without waiting for
// each other; done runs once all of them are over, with the first failure if any. UI thread.
class BackupMerge
{
public:
    using Done = std::function<void(Status)>;
    static constexpr int kSlice = 500;

    static void updateLocalData(const SyncBundleRecords &records, Done done);
};
