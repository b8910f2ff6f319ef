/*
 * Ties each highlighting rule member to its JSON name and stored index in a table built once.
 */
#include "core/model/highlight_model.h"

const RecordSchema<HighlightModel> &HighlightModel::schema()
{
    using H = HighlightModel;
    // Existing records are read by these indices.
    static const RecordSchema<H> schema("HighlightModel", {
        recordField<&H::id>("id", 0),
        recordField<&H::name>("name", 1),
        recordField<&H::regex>("regex", 2),
        recordField<&H::color>("color", 3),
        recordField<&H::createdAt>("createdAt", 4),
    });
    return schema;
}
