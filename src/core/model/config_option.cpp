/*
 * Builds the shared schema of one choice, with stored indexes 0 to 2 for its fields.
 */
#include "core/model/config_option.h"

const RecordSchema<ConfigOption> &ConfigOption::schema()
{
    using O = ConfigOption;
    static const RecordSchema<O> schema("ConfigOption", {
        recordField<&O::id>("id", 0),
        recordField<&O::name>("name", 1),
        recordField<&O::tips>("tips", 2),
    });
    return schema;
}
