/*
 * Converts secret fields between clear and protected text. A text that cannot be unprotected
 * travels from a read to a later write in the record's unreadableSecrets map: reveal fills it and
 * conceal consults it, so both must get the same index for a field.
 */
#include "core/model/secret_codec.h"

#include "core/model/model_record.h"
#include "core/storage/store_error.h"

#include <QDebug>

namespace {
const QString kUnreadableSecretWarning = QStringLiteral(
    "Stored secrets that cannot be unprotected with this user's key are kept unchanged and "
    "treated as absent:");

bool isNonEmptyText(const StoreValue &value)
{
    return value.kind() == StoreValue::Kind::Text && !value.toText().isEmpty();
}
}

SecretCodec::SecretCodec(DataProtection protection) : m_protection(std::move(protection)) {}

StoreValue SecretCodec::conceal(const StoreValue &value, const ModelRecord &record, int index) const
{
    if (isNonEmptyText(value)) {
        Result<QString> stored = m_protection.protect(value.toText());
        if (!stored)
            throw StoreError(stored.error());
        return std::move(stored).value();
    }
    // Null counts as empty because reveal gives null for an unreadable secret; without the kept
    // text, saving such a record would wipe it. A newly entered text has already returned above
    // and so wins.
    const bool empty = value.isNull() || value.kind() == StoreValue::Kind::Text;
    const auto kept = record.unreadableSecrets.find(index);
    if (empty && kept != record.unreadableSecrets.end())
        return kept->second;
    return value;
}

StoreValue SecretCodec::reveal(const StoreValue &stored, ModelRecord &record, int index) const
{
    if (!isNonEmptyText(stored))
        return stored;
    const QString &text = stored.toText();
    if (!DataProtection::isProtected(text)) {
        record.readWithClearSecret = true;
        return stored;
    }
    Result<QString> clear = m_protection.unprotect(text);
    if (clear)
        return std::move(clear).value();
    record.unreadableSecrets[index] = text;
    warnUnreadable(clear.error());
    return StoreValue();
}

void SecretCodec::warnUnreadable(const QString &reason) const
{
    // The flag belongs to the codec, so only the first failure's reason is logged.
    std::call_once(m_warned, [&] { qWarning().noquote() << kUnreadableSecretWarning << reason; });
}
