/*
 * Maps a backup listing to its JSON members through a shared schema and renders one as a single
 * line of text.
 */
#include "core/model/syn_v2.h"

#include "core/model/debug_text.h"
#include "core/model/iso_date_time.h"

namespace {
const QString kDebugForm =
    QStringLiteral("SynV2{id: %1, userId: %2, content: %3, createAt: %4, numberContent: %5}");
}

const RecordSchema<SynV2> &SynV2::schema()
{
    using S = SynV2;
    static const RecordSchema<S> schema("SynV2", {
        recordField<&S::id>("id", kNotStored),
        recordField<&S::userId>("userId", kNotStored),
        recordField<&S::content>("content", kNotStored, {.inJson = Missing::Default}),
        recordField<&S::createAt>("createAt", kNotStored),
        recordField<&S::numberContent>("numberContent", kNotStored),
    });
    return schema;
}

QString SynV2::toString() const
{
    // One call with all the texts fills the markers in a single pass, so a "%1" inside content
    // stays as it is; chained calls would replace it.
    return kDebugForm.arg(id, debugText(userId), content, IsoDateTime::format(createAt), numberContent);
}
