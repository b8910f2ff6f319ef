/*
 * Queues one undo map per write: add appends at the back, takeOldest takes from the front, which
 * must exist.
 */
#include "core/storage/store_box_pending_writes.h"

StoreBoxPendingWrites::Previous &StoreBoxPendingWrites::add()
{
    return m_writes.emplace_back();
}

StoreBoxPendingWrites::Previous StoreBoxPendingWrites::takeOldest()
{
    Previous oldest = std::move(m_writes.front());
    m_writes.pop_front();
    return oldest;
}

bool StoreBoxPendingWrites::handOver(const StoreKey &key, const std::shared_ptr<Frame> &previous)
{
    // Oldest first: if writes 2 and 3 both changed the key failed write 1 set, only 2 recorded 1's
    // frame; 3 holds 2's. The failed write's own record must already be taken out.
    for (Previous &write : m_writes) {
        auto found = write.find(key);
        if (found == write.end())
            continue;
        found->second = previous;
        return true;
    }
    return false;
}

std::vector<std::shared_ptr<Frame>> StoreBoxPendingWrites::replacedOnDisk() const
{
    // A later write's record of a key holds the frame of an earlier pending write, not yet on disk.
    std::vector<std::shared_ptr<Frame>> frames;
    for (const Previous &write : m_writes) {
        for (const auto &[key, frame] : write) {
            if (frame && frame->offset >= 0)
                frames.push_back(frame);
        }
    }
    return frames;
}
