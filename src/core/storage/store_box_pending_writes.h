#pragma once

#include "core/storage/frame.h"
#include "core/storage/store_key.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

// The writes already applied to the index whose bytes are not on disk yet, oldest first.
// Each remembers, per key it touched, the frame that was there before (null: it added the key).
class StoreBoxPendingWrites
{
public:
    using Previous = std::map<StoreKey, std::shared_ptr<Frame>>;

    // Starts the record of the newest write.
    Previous &add();
    Previous takeOldest();

    // A failed write hands what it found under a key to the oldest later write that changed
    // the key too; false when no later write did.
    bool handOver(const StoreKey &key, const std::shared_ptr<Frame> &previous);

    // The frames on disk that pending writes replaced or deleted: for each key, the one its
    // oldest pending write found.
    std::vector<std::shared_ptr<Frame>> replacedOnDisk() const;

private:
    std::deque<Previous> m_writes;
};
