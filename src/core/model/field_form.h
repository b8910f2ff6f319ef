#pragma once

#include "core/model/ordered_json.h"
#include "core/storage/store_value.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// How a field of one C++ type is stored and exchanged. Each form gives:
// nullable; toStore; fromStore (false: a stored value of the wrong kind, never called with null);
// toJson; and, where a record reads that type from JSON, fromJson (false: wrong kind, never
// called with null).
template <typename M>
struct FieldForm;

template <>
struct FieldForm<QString>
{
    static constexpr bool nullable = false;
    static StoreValue toStore(const QString &value) { return value; }
    static bool fromStore(const StoreValue &stored, QString &value);
    static OrderedJson toJson(const QString &value) { return QJsonValue(value); }
    static bool fromJson(const QJsonValue &json, QString &value);
};

template <>
struct FieldForm<qint64>
{
    static constexpr bool nullable = false;
    static StoreValue toStore(qint64 value) { return value; }
    static bool fromStore(const StoreValue &stored, qint64 &value);
    static OrderedJson toJson(qint64 value) { return QJsonValue(value); }
    static bool fromJson(const QJsonValue &json, qint64 &value);
};

template <>
struct FieldForm<bool>
{
    static constexpr bool nullable = false;
    static StoreValue toStore(bool value) { return value; }
    static bool fromStore(const StoreValue &stored, bool &value);
    static OrderedJson toJson(bool value) { return QJsonValue(value); }
    static bool fromJson(const QJsonValue &json, bool &value);
};

// Read from JSON strictly: a text that is no ISO-8601 date-time is the wrong kind.
template <>
struct FieldForm<QDateTime>
{
    static constexpr bool nullable = false;
    static StoreValue toStore(const QDateTime &value) { return value; }
    static bool fromStore(const StoreValue &stored, QDateTime &value);
    static OrderedJson toJson(const QDateTime &value);
    static bool fromJson(const QJsonValue &json, QDateTime &value);
};

// Written as a text list (tag 9), read from a text list or a general list of texts.
template <>
struct FieldForm<QStringList>
{
    static constexpr bool nullable = false;
    static StoreValue toStore(const QStringList &value) { return value; }
    static bool fromStore(const StoreValue &stored, QStringList &value);
    static OrderedJson toJson(const QStringList &value);
    static bool fromJson(const QJsonValue &json, QStringList &value);
};

// A map from text to any, in its stored order.
template <>
struct FieldForm<StoreMap>
{
    static constexpr bool nullable = false;
    static StoreValue toStore(const StoreMap &value) { return value; }
    static bool fromStore(const StoreValue &stored, StoreMap &value);
    static OrderedJson toJson(const StoreMap &value);
    static bool fromJson(const QJsonValue &json, StoreMap &value);
};

// A general list (tag 10) of maps from text to any.
template <>
struct FieldForm<std::vector<StoreMap>>
{
    static constexpr bool nullable = false;
    static StoreValue toStore(const std::vector<StoreMap> &value);
    static bool fromStore(const StoreValue &stored, std::vector<StoreMap> &value);
    static OrderedJson toJson(const std::vector<StoreMap> &value);
    static bool fromJson(const QJsonValue &json, std::vector<StoreMap> &value);
};

// Any value; null is one of them.
template <>
struct FieldForm<StoreValue>
{
    static constexpr bool nullable = true;
    static StoreValue toStore(const StoreValue &value) { return value; }
    static bool fromStore(const StoreValue &stored, StoreValue &value);
    static OrderedJson toJson(const StoreValue &value);
};

template <typename M>
concept JsonReadable = requires(const QJsonValue &json, M &value) {
    { FieldForm<M>::fromJson(json, value) } -> std::same_as<bool>;
};

template <typename M>
struct OptionalForm
{
    static constexpr bool nullable = true;
    static StoreValue toStore(const std::optional<M> &value)
    {
        return value ? FieldForm<M>::toStore(*value) : StoreValue();
    }
    static bool fromStore(const StoreValue &stored, std::optional<M> &value)
    {
        return FieldForm<M>::fromStore(stored, value.emplace());
    }
    static OrderedJson toJson(const std::optional<M> &value)
    {
        return value ? FieldForm<M>::toJson(*value) : OrderedJson();
    }
    static bool fromJson(const QJsonValue &json, std::optional<M> &value)
        requires JsonReadable<M>
    {
        return FieldForm<M>::fromJson(json, value.emplace());
    }
};

template <typename M>
struct FieldForm<std::optional<M>> : OptionalForm<M>
{
};

// Read from JSON leniently: a text that is no ISO-8601 date-time gives null.
template <>
struct FieldForm<std::optional<QDateTime>> : OptionalForm<QDateTime>
{
    static bool fromJson(const QJsonValue &json, std::optional<QDateTime> &value);
};
