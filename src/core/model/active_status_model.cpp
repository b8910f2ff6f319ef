/*
 * Describes the record's three fields by name and number in one schema, built on first use and
 * then shared.
 */
#include "core/model/active_status_model.h"

const RecordSchema<ActiveStatusModel> &ActiveStatusModel::schema()
{
    using A = ActiveStatusModel;
    static const RecordSchema<A> schema("ActiveStatusModel", {
        recordField<&A::id>("id", 0),
        recordField<&A::noticeRead>("noticeRead", 1),
        recordField<&A::skipVersion>("skipVersion", 2),
    });
    return schema;
}
