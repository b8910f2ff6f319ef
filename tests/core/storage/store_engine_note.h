#pragma once

#include "core/storage/stored_record.h"

#include <QString>

namespace store_engine_test {

// A record type of the tests' own, to watch binding and undecodable records.
struct EngineNote : StoredRecord
{
    explicit EngineNote(QString text = {}) : text(std::move(text)) {}
    QString text;
};

} // namespace store_engine_test
