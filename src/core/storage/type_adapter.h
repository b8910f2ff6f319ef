#pragma once

#include "core/storage/store_value.h"

class BinaryReader;
class BinaryWriter;

// Reads and writes the body of one kind of value behind its tag.
class TypeAdapter
{
public:
    virtual ~TypeAdapter() = default;

    // Whether the value's type is exactly this adapter's type (wins over holds()).
    virtual bool holdsExactly(const StoreValue &value) const = 0;
    // Whether the value belongs to this adapter's type, a derived type included.
    virtual bool holds(const StoreValue &value) const = 0;

    virtual StoreValue read(BinaryReader &reader) const = 0;
    virtual void write(BinaryWriter &writer, const StoreValue &value) const = 0;
};
