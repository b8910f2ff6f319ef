/*
 * Keeps the fields in a vector sorted by index, without duplicates, so that storing and looking up
 * both find their place by binary search.
 */
#include "core/storage/record_fields.h"

#include <algorithm>

namespace {

auto findIndex(auto &entries, quint8 index)
{
    return std::lower_bound(entries.begin(), entries.end(), index,
                            [](const auto &entry, quint8 wanted) { return entry.first < wanted; });
}

} // namespace

// Entries stay sorted by index, so a writer emits them in index order.
void RecordFields::set(quint8 index, StoreValue value)
{
    const auto it = findIndex(m_entries, index);
    if (it != m_entries.end() && it->first == index) {
        it->second = std::move(value);
        return;
    }
    // The search stopped at the first larger index, so inserting there keeps the order: 3 goes
    // between 1 and 5.
    m_entries.emplace(it, index, std::move(value));
}

const StoreValue *RecordFields::get(quint8 index) const
{
    const auto it = findIndex(m_entries, index);
    if (it == m_entries.end() || it->first != index)
        return nullptr;
    return &it->second;
}
