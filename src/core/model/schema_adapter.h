/*
 * Binds the schema of T to the storage layer's adapter interface. Both directions go through
 * T::schema(), and the codec held here is handed along for the secret fields.
 */
#pragma once

#include "core/model/secret_codec.h"
#include "core/storage/record_adapter.h"
#include "core/storage/store_error.h"

#include <memory>

// The serializer of record type T, driven by T's schema.
template <typename T>
class SchemaAdapter : public RecordAdapter<T>
{
public:
    explicit SchemaAdapter(std::shared_ptr<const SecretCodec> secrets) : m_secrets(std::move(secrets)) {}

    void write(BinaryWriter &writer, const StoreValue &value) const override
    {
        // Checked before the base class is called, so a value of another type raises an error
        // naming T and nothing is written here.
        if (!this->holds(value))
            throw StoreError(QStringLiteral("The serializer of %1 was given another value.")
                                 .arg(QLatin1String(T::schema().typeName())));
        RecordAdapter<T>::write(writer, value);
    }

protected:
    std::shared_ptr<T> fromFields(const RecordFields &fields) const override
    {
        return T::schema().readBody(fields, *m_secrets);
    }
    RecordFields toFields(const T &record) const override
    {
        return T::schema().writeBody(record, *m_secrets);
    }

private:
    std::shared_ptr<const SecretCodec> m_secrets;
};
