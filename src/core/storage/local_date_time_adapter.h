#pragma once

#include "core/storage/type_adapter.h"

// Tag 16: a date-time without zone, read as a local time. Older files may hold it; a QDateTime
// is always written with tag 18, so this adapter claims no value.
class LocalDateTimeAdapter : public TypeAdapter
{
public:
    static constexpr int tag = 16;

    bool holdsExactly(const StoreValue &) const override { return false; }
    bool holds(const StoreValue &) const override { return false; }
    StoreValue read(BinaryReader &reader) const override;
    void write(BinaryWriter &writer, const StoreValue &value) const override;
};
