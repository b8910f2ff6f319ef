#pragma once

#include "core/storage/store_value.h"

#include <utility>
#include <vector>

// The fields of one record body: field index -> tagged value.
class RecordFields
{
public:
    // A later value for the same index replaces the earlier one.
    void set(quint8 index, StoreValue value);
    // Null when the body has no field of that index.
    const StoreValue *get(quint8 index) const;

    const std::vector<std::pair<quint8, StoreValue>> &entries() const { return m_entries; }

private:
    std::vector<std::pair<quint8, StoreValue>> m_entries;
};
