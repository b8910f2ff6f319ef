#pragma once

#include "core/storage/store_key.h"
#include "core/storage/store_value.h"

#include <optional>

// One frame of a data file: the new value of a key, or its deletion.
struct Frame
{
    StoreKey key;
    std::optional<StoreValue> value; // empty: a deletion
    quint32 length = 0;
    qint64 offset = -1; // -1 until the frame is on disk

    bool isDeletion() const { return !value.has_value(); }
};
