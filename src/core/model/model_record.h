#pragma once

#include "core/model/ordered_json.h"
#include "core/storage/stored_record.h"

#include <QString>

#include <map>

// Base of the record types of this folder: their JSON form, and what the reader noticed about
// their secrets.
class ModelRecord : public StoredRecord
{
public:
    // The members in their fixed order; OrderedJson(toJson()).toText() is the exchange text.
    virtual JsonMembers toJson() const = 0;

    // Set by the reader when a secret was stored in clear by an older version: the owner writes
    // the record back soon, which protects it, and then clears the flag.
    bool readWithClearSecret = false;

    // Protected secrets that cannot be unprotected here (data folder moved to another user or
    // machine, key file lost), by field index. The field reads as empty, and as long as it stays
    // empty every write stores this text unchanged, so the secret returns with its key.
    std::map<int, QString> unreadableSecrets;
};
