#pragma once

#include "core/model/field_form.h"
#include "core/model/field_rules.h"

// One field of record type T: its name and index and what it takes to store and exchange it.
template <typename T>
struct RecordField
{
    const char *name;
    int index;
    Missing onRead;
    Missing inJson;
    bool (*secret)(const T &);
    StoreValue (*toStore)(const T &);
    bool (*fromStore)(T &, const StoreValue &);
    void (*clear)(T &);
    OrderedJson (*toJson)(const T &);
    bool (*fromJson)(T &, const QJsonValue &); // null: that type is not read from JSON

    bool isSecretIn(const T &record) const { return secret && secret(record); }
};

template <typename>
struct MemberOf;

template <typename C, typename M>
struct MemberOf<M C::*>
{
    using Record = C;
    using Type = M;
};

// The field stored in Member, e.g. recordField<&HostModel::port>("port", 2).
template <auto Member>
RecordField<typename MemberOf<decltype(Member)>::Record>
recordField(const char *name, int index,
            FieldRules<typename MemberOf<decltype(Member)>::Record> rules = {})
{
    using T = typename MemberOf<decltype(Member)>::Record;
    using M = typename MemberOf<decltype(Member)>::Type;
    using Form = FieldForm<M>;
    const Missing usual = Form::nullable ? Missing::Null : Missing::Fail;
    RecordField<T> field{
        name,
        index,
        rules.onRead.value_or(usual),
        rules.inJson.value_or(usual),
        rules.secret,
        [](const T &record) { return Form::toStore(record.*Member); },
        [](T &record, const StoreValue &stored) { return Form::fromStore(stored, record.*Member); },
        [](T &record) { record.*Member = M{}; },
        [](const T &record) { return Form::toJson(record.*Member); },
        nullptr,
    };
    if constexpr (JsonReadable<M>)
        field.fromJson = [](T &record, const QJsonValue &json) { return Form::fromJson(json, record.*Member); };
    return field;
}
