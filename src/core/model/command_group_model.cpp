/*
 * Builds, on the first call, the one schema that ties a command group's fields to their names and
 * stored indexes; indexes 2 to 4 are unused here.
 */
#include "core/model/command_group_model.h"

const RecordSchema<CommandGroupModel> &CommandGroupModel::schema()
{
    using G = CommandGroupModel;
    static const RecordSchema<G> schema("CommandGroupModel", {
        recordField<&G::id>("id", 0),
        recordField<&G::name>("name", 1),
        recordField<&G::createTime>("createTime", 5),
        recordField<&G::version>("version", 6),
        recordField<&G::syncStatus>("syncStatus", 7),
    });
    return schema;
}
