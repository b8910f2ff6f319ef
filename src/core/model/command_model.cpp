/*
 * Builds the shared schema of a saved command, with stored indexes 0 to 8. codeParams and groupId
 * are optional, so an absent groupId reads as null, not as its constructor default "0".
 */
#include "core/model/command_model.h"

const RecordSchema<CommandModel> &CommandModel::schema()
{
    using C = CommandModel;
    static const RecordSchema<C> schema("CommandModel", {
        recordField<&C::id>("id", 0),
        recordField<&C::name>("name", 1),
        recordField<&C::code>("code", 2),
        recordField<&C::codeParams>("codeParams", 3),
        recordField<&C::groupId>("groupId", 4),
        recordField<&C::createTime>("createTime", 5),
        recordField<&C::version>("version", 6),
        recordField<&C::syncStatus>("syncStatus", 7),
        recordField<&C::share>("share", 8),
    });
    return schema;
}
