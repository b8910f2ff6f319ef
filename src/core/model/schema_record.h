#pragma once

#include "core/model/model_record.h"
#include "core/model/record_schema.h"

// Gives record type T, which defines `static const RecordSchema<T> &schema()`, the JSON form of
// its schema. Types read from JSON publish fromJson with `using SchemaRecord::fromJson;`.
template <typename T>
class SchemaRecord : public ModelRecord
{
public:
    JsonMembers toJson() const override { return T::schema().toJson(static_cast<const T &>(*this)); }

protected:
    static Result<std::shared_ptr<T>> fromJson(const QJsonObject &json) { return T::schema().fromJson(json); }
};
