/*
 * Ties each field to a name and a number in a schema built on first use, and formats the record as
 * debug text.
 */
#include "core/model/active_id_model.h"

#include "core/model/debug_text.h"

namespace {
const QString kDebugForm =
    QStringLiteral("ActiveIdModel(id: %1, objectId: %2, type: %3, createAt: %4)");
}

const RecordSchema<ActiveIdModel> &ActiveIdModel::schema()
{
    using A = ActiveIdModel;
    static const RecordSchema<A> schema("ActiveIdModel", {
        recordField<&A::id>("id", 0),
        recordField<&A::objectId>("objectId", 1),
        recordField<&A::type>("type", 2),
        recordField<&A::createAt>("createAt", 3),
    });
    return schema;
}

QString ActiveIdModel::toString() const
{
    // One arg call fills all places in a single pass, so a "%2" inside id stays as it is.
    return kDebugForm.arg(id, objectId, type, debugText(createAt));
}
