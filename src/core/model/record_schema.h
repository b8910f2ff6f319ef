#pragma once

#include "base/result.h"
#include "core/model/record_field.h"
#include "core/model/secret_codec.h"
#include "core/storage/record_fields.h"
#include "core/storage/store_error.h"

#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <vector>

// The fields of one record type, listed once in the order of its JSON form, and the rules that
// turn a record into a stored body or a JSON form and back.
template <typename T>
class RecordSchema
{
public:
    RecordSchema(const char *typeName, std::vector<RecordField<T>> fields)
        : m_typeName(typeName), m_fields(std::move(fields))
    {
        for (const RecordField<T> &field : m_fields) {
            if (field.index != kNotStored)
                m_stored.push_back(&field);
        }
        std::sort(m_stored.begin(), m_stored.end(),
                  [](const auto *a, const auto *b) { return a->index < b->index; });
    }

    const char *typeName() const { return m_typeName; }

    // Every stored field in index order, nulls included.
    RecordFields writeBody(const T &record, const SecretCodec &secrets) const
    {
        RecordFields body;
        for (const RecordField<T> *field : m_stored) {
            StoreValue value = field->toStore(record);
            if (field->isSecretIn(record))
                value = secrets.conceal(value, record, field->index);
            body.set(quint8(field->index), std::move(value));
        }
        return body;
    }

    // A new record; throws StoreError when a field breaks its rules. Indices the type does
    // not define are ignored.
    std::shared_ptr<T> readBody(const RecordFields &body, const SecretCodec &secrets) const
    {
        auto record = std::make_shared<T>();
        for (const RecordField<T> *field : m_stored)
            readField(*field, body.get(quint8(field->index)), *record, secrets);
        return record;
    }

    // The JSON names of the fields that hold a secret in this record.
    std::vector<QString> secretNames(const T &record) const
    {
        std::vector<QString> names;
        for (const RecordField<T> &field : m_fields) {
            if (field.isSecretIn(record))
                names.push_back(QString::fromLatin1(field.name));
        }
        return names;
    }

    JsonMembers toJson(const T &record) const
    {
        JsonMembers members;
        for (const RecordField<T> &field : m_fields)
            members.emplace_back(QString::fromLatin1(field.name), field.toJson(record));
        return members;
    }

    // A missing member and a member holding null are alike.
    Result<std::shared_ptr<T>> fromJson(const QJsonObject &json) const
    {
        auto record = std::make_shared<T>();
        for (const RecordField<T> &field : m_fields) {
            const QJsonValue value = json.value(QLatin1String(field.name));
            if (!value.isNull() && !value.isUndefined()) {
                if (!field.fromJson(*record, value))
                    return failure(field, "has the wrong kind");
            } else if (!applyMissing(field, field.inJson, *record)) {
                return failure(field, "is missing");
            }
        }
        return record;
    }

private:
    void readField(const RecordField<T> &field, const StoreValue *stored, T &record,
                   const SecretCodec &secrets) const
    {
        if (!stored || stored->isNull()) {
            if (!applyMissing(field, field.onRead, record))
                throw StoreError(message(field, "is missing"));
            return;
        }
        const StoreValue value = field.isSecretIn(record)
            ? secrets.reveal(*stored, record, field.index) : *stored;
        if (value.isNull())
            return field.clear(record); // an unreadable secret reads as empty
        if (!field.fromStore(record, value))
            throw StoreError(message(field, "has the wrong kind"));
    }

    static bool applyMissing(const RecordField<T> &field, Missing rule, T &record)
    {
        if (rule == Missing::Null)
            field.clear(record);
        return rule != Missing::Fail;
    }

    QString message(const RecordField<T> &field, const char *problem) const
    {
        return QStringLiteral("%1: field %2 (%3) %4.")
            .arg(QLatin1String(m_typeName), QString::number(field.index),
                 QLatin1String(field.name), QLatin1String(problem));
    }

    Result<std::shared_ptr<T>> failure(const RecordField<T> &field, const char *problem) const
    {
        return Result<std::shared_ptr<T>>::failure(QStringLiteral("%1: member \"%2\" %3.")
            .arg(QLatin1String(m_typeName), QLatin1String(field.name), QLatin1String(problem)));
    }

    const char *m_typeName;
    std::vector<RecordField<T>> m_fields;
    std::vector<const RecordField<T> *> m_stored;
};
