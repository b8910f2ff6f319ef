/*
 * Ties the note members to their JSON names and stored indices.
 */
#include "core/model/note_model.h"

const RecordSchema<NoteModel> &NoteModel::schema()
{
    using N = NoteModel;
    // Fields with these rules may be absent from a stored body as well as from JSON and then keep
    // their initial value.
    constexpr FieldRules<N> keepDefault{.onRead = Missing::Default, .inJson = Missing::Default};
    // List order is JSON order, so version (8) comes before syncStatus (7) there; the body is
    // sorted by index and has them the other way round.
    static const RecordSchema<N> schema("NoteModel", {
        recordField<&N::id>("id", 0),
        recordField<&N::title>("title", 1, {.inJson = Missing::Default}),
        recordField<&N::content>("content", 2, {.inJson = Missing::Default}),
        recordField<&N::createdAt>("createdAt", 3),
        recordField<&N::updatedAt>("updatedAt", 4),
        recordField<&N::groupId>("groupId", 5, {.inJson = Missing::Default}),
        recordField<&N::plainText>("plainText", 6, keepDefault),
        recordField<&N::version>("version", 8, keepDefault),
        recordField<&N::syncStatus>("syncStatus", 7, keepDefault),
        recordField<&N::type>("type", 9, keepDefault),
    });
    return schema;
}
