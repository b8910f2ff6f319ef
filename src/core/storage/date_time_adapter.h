#pragma once

#include "core/storage/type_adapter.h"

// Tag 18: a date-time with a flag telling UTC from local time; every QDateTime is written so.
class DateTimeAdapter : public TypeAdapter
{
public:
    static constexpr int tag = 18;

    bool holdsExactly(const StoreValue &value) const override;
    bool holds(const StoreValue &value) const override;
    StoreValue read(BinaryReader &reader) const override;
    void write(BinaryWriter &writer, const StoreValue &value) const override;
};
