/*
 * Stores a note as a record with a single field, its text at index 0. Writing and reading must
 * agree on that index.
 */
#pragma once

#include "core/storage/record_adapter.h"
#include "core/storage/store_error.h"
#include "store_engine_note.h"

namespace store_engine_test {

class EngineNoteAdapter : public RecordAdapter<EngineNote>
{
public:
    static constexpr int typeId = 200;

protected:
    std::shared_ptr<EngineNote> fromFields(const RecordFields &fields) const override
    {
        const StoreValue *text = fields.get(0);
        // A null pointer means the field is absent; that and a field of another kind make the
        // record undecodable, which is reported by throwing.
        if (!text || text->kind() != StoreValue::Kind::Text)
            throw StoreError(QStringLiteral("A note needs its text."));
        return std::make_shared<EngineNote>(text->toText());
    }
    RecordFields toFields(const EngineNote &note) const override
    {
        RecordFields fields;
        fields.set(0, note.text);
        return fields;
    }
};

} // namespace store_engine_test
