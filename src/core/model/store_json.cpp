/*
 * Converts dynamically typed store values to ordered JSON and back by recursion, with containers
 * calling toJson or fromJson again for what they hold. The way back is narrower, since JSON has
 * fewer kinds: bytes and typed lists return as general lists, and times as texts. Map keys go
 * through debugText, because JSON member names must be text.
 */
#include "core/model/store_json.h"

#include "core/model/iso_date_time.h"
#include "core/model/model_record.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// Beyond 2^53 a JSON number no longer holds every integer, so it stays floating point.
constexpr double kLargestExactInteger = 9007199254740992.0;

// Wrapping each element in a StoreValue lets typed and general lists share the one path through
// toJson.
template <typename List>
OrderedJson arrayOf(const List &list)
{
    JsonElements elements;
    for (const auto &element : list)
        elements.emplace_back(StoreJson::toJson(StoreValue(element)));
    return elements;
}

OrderedJson mapToJson(const StoreMap &map)
{
    JsonMembers members;
    // A key that is not text becomes its JSON text, so the integer 5 and the text "5" give the
    // same member name.
    for (const StoreMapEntry &entry : map)
        members.emplace_back(StoreJson::debugText(entry.key), StoreJson::toJson(entry.value));
    return members;
}

OrderedJson refListToJson(const StoreRefList &refs)
{
    JsonElements keys;
    // Only the keys are written, not the records they refer to: integer keys as numbers, the
    // others as texts.
    for (const StoreKey &key : refs.keys)
        keys.emplace_back(key.isInt() ? QJsonValue(qint64(key.toInt())) : QJsonValue(key.text()));
    return keys;
}

OrderedJson recordToJson(const RecordPtr &record)
{
    // A null pointer and a record that is no ModelRecord both fail the cast and become JSON null.
    const auto *model = dynamic_cast<const ModelRecord *>(record.get());
    return model ? OrderedJson(model->toJson()) : OrderedJson();
}

OrderedJson bytesToJson(const QByteArray &bytes)
{
    JsonElements elements;
    // Plain char may be signed; going through quint8 writes the byte 0xFF as 255, not -1.
    for (const char byte : bytes)
        elements.emplace_back(QJsonValue(int(quint8(byte))));
    return elements;
}

StoreValue numberFromJson(double number)
{
    // 3.0 becomes the integer 3 and 2.5 stays floating point. 1e300 is whole too, but the range
    // test keeps it from a cast that would overflow qint64.
    if (std::trunc(number) == number && std::fabs(number) <= kLargestExactInteger)
        return qint64(number);
    return number;
}

StoreValue arrayFromJson(const QJsonArray &array)
{
    StoreList list;
    for (const QJsonValue &element : array)
        list.push_back(StoreJson::fromJson(element));
    return list;
}

StoreValue objectFromJson(const QJsonObject &object)
{
    StoreMap map;
    // QJsonObject iterates sorted by key, so the map gets that order and not the order of the
    // source text.
    for (auto it = object.begin(); it != object.end(); ++it)
        map.push_back({it.key(), StoreJson::fromJson(it.value())});
    return map;
}

}

OrderedJson StoreJson::toJson(const StoreValue &value)
{
    using Kind = StoreValue::Kind;
    switch (value.kind()) {
    case Kind::Null: return OrderedJson();
    case Kind::Int: return QJsonValue(value.toInt());
    case Kind::Double: return QJsonValue(value.toDouble());
    case Kind::Bool: return QJsonValue(value.toBool());
    case Kind::Text: return QJsonValue(value.toText());
    case Kind::Bytes: return bytesToJson(value.toBytes());
    case Kind::IntList: return arrayOf(value.toIntList());
    case Kind::DoubleList: return arrayOf(value.toDoubleList());
    case Kind::BoolList: return arrayOf(value.toBoolList());
    case Kind::TextList: return arrayOf(value.toTextList());
    case Kind::List: return arrayOf(value.toList());
    case Kind::Map: return mapToJson(value.toMap());
    case Kind::RefList: return refListToJson(value.toRefList());
    case Kind::DateTime: return QJsonValue(IsoDateTime::format(value.toDateTime()));
    case Kind::BigInt: return QJsonValue(value.toBigInt().decimal);
    case Kind::Record: return recordToJson(value.toRecord());
    }
    // The switch has no default, which lets a compiler warn about an unhandled kind; this line
    // covers a value outside the enum.
    return OrderedJson();
}

StoreValue StoreJson::fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: return numberFromJson(value.toDouble());
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: return arrayFromJson(value.toArray());
    case QJsonValue::Object: return objectFromJson(value.toObject());
    case QJsonValue::Null:
    case QJsonValue::Undefined: return StoreValue();
    }
    return StoreValue();
}

QString StoreJson::debugText(const StoreValue &value)
{
    // Returned directly, since the JSON form would add quotes and escapes.
    if (value.kind() == StoreValue::Kind::Text)
        return value.toText();
    return QString::fromUtf8(toJson(value).toText());
}
