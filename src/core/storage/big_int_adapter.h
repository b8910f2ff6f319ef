#pragma once

#include "core/storage/type_adapter.h"

// Tag 17: an integer too large for the integer kind, kept as its decimal text.
class BigIntAdapter : public TypeAdapter
{
public:
    static constexpr int tag = 17;

    bool holdsExactly(const StoreValue &value) const override;
    bool holds(const StoreValue &value) const override;
    StoreValue read(BinaryReader &reader) const override;
    void write(BinaryWriter &writer, const StoreValue &value) const override;
};
