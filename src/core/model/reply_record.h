#pragma once

#include "base/result.h"
#include "core/model/ordered_json.h"
#include "core/model/record_schema.h"

#include <QJsonObject>

// Base of the records read from the online service's replies: never stored, so only their
// JSON form. T defines `static const RecordSchema<T> &schema()` with fields not stored.
template <typename T>
class ReplyRecord
{
public:
    JsonMembers toJson() const { return T::schema().toJson(static_cast<const T &>(*this)); }

    static Result<T> fromJson(const QJsonObject &json)
    {
        Result<std::shared_ptr<T>> read = T::schema().fromJson(json);
        if (!read)
            return Result<T>::failure(read.error());
        return T(*read.value());
    }
};
