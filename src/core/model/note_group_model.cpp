/*
 * Ties the note group members to their JSON names and stored indices.
 */
#include "core/model/note_group_model.h"

const RecordSchema<NoteGroupModel> &NoteGroupModel::schema()
{
    using G = NoteGroupModel;
    // With these rules an absent syncStatus or version keeps its initial value in both forms,
    // while name gets that leniency only in JSON.
    constexpr FieldRules<G> keepDefault{.onRead = Missing::Default, .inJson = Missing::Default};
    static const RecordSchema<G> schema("NoteGroupModel", {
        recordField<&G::id>("id", 0),
        recordField<&G::name>("name", 1, {.inJson = Missing::Default}),
        recordField<&G::createdAt>("createdAt", 2),
        recordField<&G::updatedAt>("updatedAt", 3),
        recordField<&G::syncStatus>("syncStatus", 4, keepDefault),
        recordField<&G::version>("version", 5, keepDefault),
    });
    return schema;
}
