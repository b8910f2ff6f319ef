/*
 * Maps the JSON members of a partner entry to fields; with kNotStored throughout, the schema's
 * stored body stays empty.
 */
#include "core/model/friend.h"

const RecordSchema<Friend> &Friend::schema()
{
    using F = Friend;
    // An entry whose sort is missing or null still reads and keeps 0.
    static const RecordSchema<F> schema("Friend", {
        recordField<&F::id>("id", kNotStored),
        recordField<&F::name>("name", kNotStored),
        recordField<&F::description>("description", kNotStored),
        recordField<&F::svgBlack>("svgBlack", kNotStored),
        recordField<&F::svgWhite>("svgWhite", kNotStored),
        recordField<&F::url>("url", kNotStored),
        recordField<&F::state>("state", kNotStored),
        recordField<&F::sort>("sort", kNotStored, {.inJson = Missing::Default}),
    });
    return schema;
}
