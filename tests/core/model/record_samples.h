#pragma once

#include "base/result.h"
#include "core/model/ordered_json.h"
#include "core/storage/record_fields.h"

#include <QByteArray>
#include <QJsonObject>

#include <vector>

// One record of each type: its body as the writer lays it out (every field, index order) and
// its JSON text, both written by hand.
struct RecordSample
{
    const char *type;
    int typeId;
    RecordFields body;
    QByteArray json;
    // T::fromJson followed by the record's JSON text; null for types not read from JSON.
    Result<QByteArray> (*fromJson)(const QJsonObject &);
};

const std::vector<RecordSample> &recordSamples();
const RecordSample &sampleOf(int typeId);

// The JSON text of T::fromJson(json), or its error.
template <typename T>
Result<QByteArray> jsonThroughFromJson(const QJsonObject &json)
{
    const auto record = T::fromJson(json);
    if (!record)
        return Result<QByteArray>::failure(record.error());
    return OrderedJson(record.value()->toJson()).toText();
}
