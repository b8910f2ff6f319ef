/*
 * Ties each host group member to its JSON name and its stored index in one table, built on the
 * first call.
 */
#include "core/model/group_model.h"

const RecordSchema<GroupModel> &GroupModel::schema()
{
    using G = GroupModel;
    // The index identifies a field in existing records, so it must not be reused.
    static const RecordSchema<G> schema("GroupModel", {
        recordField<&G::id>("id", 0),
        recordField<&G::name>("name", 1),
        recordField<&G::color>("color", 2),
        recordField<&G::syncStatus>("syncStatus", 3),
        recordField<&G::version>("version", 4),
        recordField<&G::hostNum>("hostNum", 5),
    });
    return schema;
}
