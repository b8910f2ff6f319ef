#pragma once

#include "core/storage/frame.h"
#include "core/storage/store_key.h"

#include <deque>
#include <map>
#include <memory>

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

    // A compaction copies only the frames in the index, so the replaced ones are gone.
    void forgetOffsets();

private:
    std::deque<Previous> m_writes;
};
