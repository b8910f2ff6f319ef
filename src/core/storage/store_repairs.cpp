/*
 * Collects repairs until takeUnseen empties the list, which also ends holdsBackups.
 */
#include "core/storage/store_repairs.h"

#include <utility>

void StoreRepairs::add(Repair repair)
{
    m_unseen.push_back(std::move(repair));
    emit repaired();
}

std::vector<StoreRepairs::Repair> StoreRepairs::takeUnseen()
{
    return std::exchange(m_unseen, {});
}
