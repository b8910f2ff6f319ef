#pragma once

#include "core/storage/store_value.h"
#include "platform/data_protection.h"

#include <mutex>

class ModelRecord;

// Protects the secret fields of records on their way into a data file and unprotects them on
// the way out. One instance serves all serializers of a registry.
class SecretCodec
{
public:
    explicit SecretCodec(DataProtection protection);

    // The stored form of a secret field's value: a non-empty text protected (StoreError when
    // that fails: a secret is never written in clear), an empty one replaced by the unreadable
    // text the record kept for that field, anything else unchanged.
    StoreValue conceal(const StoreValue &value, const ModelRecord &record, int index) const;

    // The clear form of a stored value: a clear text from an older file is taken as it is and
    // flagged on the record; a protected text that cannot be unprotected is kept on the record,
    // warned about once, and gives null.
    StoreValue reveal(const StoreValue &stored, ModelRecord &record, int index) const;

private:
    void warnUnreadable(const QString &reason) const;

    DataProtection m_protection;
    mutable std::once_flag m_warned;
};
