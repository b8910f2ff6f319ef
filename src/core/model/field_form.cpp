/*
 * Checks and converts field values on their way between C++ types, StoreValue and JSON. Scalar
 * reads go through takeStored and takeJson, which test the kind before they assign; list reads go
 * element by element and stop at the first wrong one. Maps and lists are written to JSON by
 * StoreJson. After a reader returns false its target must not be used, since some readers have
 * changed it by then.
 */
#include "core/model/field_form.h"

#include "core/model/iso_date_time.h"
#include "core/model/store_json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <functional>

namespace {

// JSON numbers are doubles; an integer member takes only whole ones that fit.
constexpr double kIntegerLimit = 9223372036854775807.0;

// Only the keys are tested; the values may be of any kind, and an empty map passes.
bool isTextMap(const StoreMap &map)
{
    for (const StoreMapEntry &entry : map) {
        if (entry.key.kind() != StoreValue::Kind::Text)
            return false;
    }
    return true;
}

// The value behind a stored tag of the expected kind.
template <typename M, typename Get>
bool takeStored(const StoreValue &stored, StoreValue::Kind kind, Get get, M &value)
{
    // The kind is tested first, so the getter runs only on a value of its own kind and a mismatch
    // leaves the target as it was.
    if (stored.kind() != kind)
        return false;
    value = std::invoke(get, stored);
    return true;
}

// A JSON value of the expected type, converted.
template <typename M>
bool takeJson(bool expected, M converted, M &value)
{
    // The caller has converted already, before the type is known to fit. For a wrong type Qt's
    // conversion gives a default value, which is dropped here.
    if (!expected)
        return false;
    value = std::move(converted);
    return true;
}

bool textsFromList(const StoreList &list, QStringList &value)
{
    // Cleared first so that old texts do not mix with new ones; on failure the texts before the
    // wrong element remain.
    value.clear();
    for (const StoreValue &element : list) {
        if (element.kind() != StoreValue::Kind::Text)
            return false;
        value.append(element.toText());
    }
    return true;
}

}

bool FieldForm<QString>::fromStore(const StoreValue &stored, QString &value)
{
    return takeStored(stored, StoreValue::Kind::Text, &StoreValue::toText, value);
}

bool FieldForm<QString>::fromJson(const QJsonValue &json, QString &value)
{
    return takeJson(json.isString(), json.toString(), value);
}

bool FieldForm<qint64>::fromStore(const StoreValue &stored, qint64 &value)
{
    return takeStored(stored, StoreValue::Kind::Int, &StoreValue::toInt, value);
}

bool FieldForm<qint64>::fromJson(const QJsonValue &json, qint64 &value)
{
    const double number = json.toDouble();
    // As a double the limit rounds up to 2^63, which a qint64 cannot hold, hence the strict
    // comparison. So 3.0 passes and 3.5 fails, and -2^63 is refused too, although it would fit.
    const bool whole = std::trunc(number) == number && std::fabs(number) < kIntegerLimit;
    // toInteger() is used instead of a cast of the double, because a double cannot hold every
    // integer above 2^53 exactly.
    return takeJson(json.isDouble() && whole, json.toInteger(), value);
}

bool FieldForm<bool>::fromStore(const StoreValue &stored, bool &value)
{
    return takeStored(stored, StoreValue::Kind::Bool, &StoreValue::toBool, value);
}

bool FieldForm<bool>::fromJson(const QJsonValue &json, bool &value)
{
    return takeJson(json.isBool(), json.toBool(), value);
}

bool FieldForm<QDateTime>::fromStore(const StoreValue &stored, QDateTime &value)
{
    return takeStored(stored, StoreValue::Kind::DateTime, &StoreValue::toDateTime, value);
}

OrderedJson FieldForm<QDateTime>::toJson(const QDateTime &value)
{
    return QJsonValue(IsoDateTime::format(value));
}

bool FieldForm<QDateTime>::fromJson(const QJsonValue &json, QDateTime &value)
{
    // The target is overwritten before the checks, so after a failure it holds an invalid time.
    value = IsoDateTime::parse(json.toString());
    return json.isString() && value.isValid();
}

bool FieldForm<std::optional<QDateTime>>::fromJson(const QJsonValue &json,
                                                   std::optional<QDateTime> &value)
{
    if (!json.isString())
        return false;
    const QDateTime time = IsoDateTime::parse(json.toString());
    // An unreadable text counts as a successful read of null; only a value that is no text at all
    // is the wrong kind.
    value = time.isValid() ? std::optional(time) : std::nullopt;
    return true;
}

bool FieldForm<QStringList>::fromStore(const StoreValue &stored, QStringList &value)
{
    // takeStored rejects a general list without touching the target, so the second form can then
    // be tried.
    return takeStored(stored, StoreValue::Kind::TextList, &StoreValue::toTextList, value)
        || (stored.kind() == StoreValue::Kind::List && textsFromList(stored.toList(), value));
}

OrderedJson FieldForm<QStringList>::toJson(const QStringList &value)
{
    return StoreJson::toJson(value);
}

bool FieldForm<QStringList>::fromJson(const QJsonValue &json, QStringList &value)
{
    value.clear();
    if (!json.isArray())
        return false;
    for (const QJsonValue &element : json.toArray()) {
        if (!element.isString())
            return false;
        value.append(element.toString());
    }
    return true;
}

bool FieldForm<StoreMap>::fromStore(const StoreValue &stored, StoreMap &value)
{
    // Maps with a key that is not a text are refused here, whereas JSON needs no such test, as its
    // object keys are texts.
    if (stored.kind() != StoreValue::Kind::Map || !isTextMap(stored.toMap()))
        return false;
    value = stored.toMap();
    return true;
}

OrderedJson FieldForm<StoreMap>::toJson(const StoreMap &value)
{
    return StoreJson::toJson(value);
}

bool FieldForm<StoreMap>::fromJson(const QJsonValue &json, StoreMap &value)
{
    if (!json.isObject())
        return false;
    value = StoreJson::fromJson(json).toMap();
    return true;
}

StoreValue FieldForm<std::vector<StoreMap>>::toStore(const std::vector<StoreMap> &value)
{
    return StoreList(value.begin(), value.end());
}

bool FieldForm<std::vector<StoreMap>>::fromStore(const StoreValue &stored,
                                                 std::vector<StoreMap> &value)
{
    if (stored.kind() != StoreValue::Kind::List)
        return false;
    value.clear();
    for (const StoreValue &element : stored.toList()) {
        // Each map is read straight into a new last element, so a failure leaves that element
        // behind. A null element is no map and fails the list.
        if (!FieldForm<StoreMap>::fromStore(element, value.emplace_back()))
            return false;
    }
    return true;
}

OrderedJson FieldForm<std::vector<StoreMap>>::toJson(const std::vector<StoreMap> &value)
{
    return StoreJson::toJson(toStore(value));
}

bool FieldForm<std::vector<StoreMap>>::fromJson(const QJsonValue &json,
                                                std::vector<StoreMap> &value)
{
    if (!json.isArray())
        return false;
    value.clear();
    for (const QJsonValue &element : json.toArray()) {
        // A null element fails here as well, since it is not an object.
        if (!FieldForm<StoreMap>::fromJson(element, value.emplace_back()))
            return false;
    }
    return true;
}

bool FieldForm<StoreValue>::fromStore(const StoreValue &stored, StoreValue &value)
{
    // There is no wrong kind for a field that takes any value, so this read cannot fail.
    value = stored;
    return true;
}

OrderedJson FieldForm<StoreValue>::toJson(const StoreValue &value)
{
    return StoreJson::toJson(value);
}
