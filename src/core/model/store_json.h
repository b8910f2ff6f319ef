#pragma once

#include "core/model/ordered_json.h"
#include "core/storage/store_value.h"

#include <QJsonValue>

// JSON forms of the store's dynamically typed values ("any" fields, maps of text to any).
namespace StoreJson {
// Maps keep their order; times become ISO-8601 texts; a record gives its own JSON form.
OrderedJson toJson(const StoreValue &value);
// Whole numbers become integers, other numbers floating point; arrays general lists.
StoreValue fromJson(const QJsonValue &value);
// A text as it is, anything else as its JSON text (null as "null").
QString debugText(const StoreValue &value);
}
