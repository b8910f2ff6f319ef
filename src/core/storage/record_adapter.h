#pragma once

#include "core/storage/binary_reader.h"
#include "core/storage/binary_writer.h"
#include "core/storage/record_fields.h"
#include "core/storage/stored_record.h"
#include "core/storage/type_adapter.h"

#include <memory>
#include <typeinfo>

// The serializer of one record type T (derived from StoredRecord): subclasses map fields.
template <typename T>
class RecordAdapter : public TypeAdapter
{
public:
    bool holdsExactly(const StoreValue &value) const override
    {
        if (value.kind() != StoreValue::Kind::Record || !value.toRecord())
            return false;
        const StoredRecord &record = *value.toRecord();
        return typeid(record) == typeid(T);
    }
    bool holds(const StoreValue &value) const override { return value.record<T>() != nullptr; }

    StoreValue read(BinaryReader &reader) const override
    {
        return RecordPtr(fromFields(reader.readRecordFields()));
    }
    void write(BinaryWriter &writer, const StoreValue &value) const override
    {
        writer.writeRecordFields(toFields(*value.record<T>()));
    }

protected:
    // Builds the record; throws StoreError when a field breaks the type's rules.
    virtual std::shared_ptr<T> fromFields(const RecordFields &fields) const = 0;
    // Every field of the record, in index order, null fields included.
    virtual RecordFields toFields(const T &record) const = 0;
};
