/*
 * Describes a host to the shared schema code, which derives both the stored body and the JSON form
 * from the one table, and formats a host as debug text.
 */
#include "core/model/host_model.h"

#include "core/model/debug_text.h"

namespace {
const QString kDebugForm = QStringLiteral(
    "HostModel{id: %1, type: %2, ip: %3, port: %4, user: %5, name: %6, connectStatus: %7, "
    "extraParams: %8}");
}

const RecordSchema<HostModel> &HostModel::schema()
{
    using H = HostModel;
    // The order of this list is the order of the JSON members, while the body is ordered by index.
    // So connectStatus appears in JSON between version and jumpHostIds but has no index and never
    // reaches the body. JSON without a port keeps the initial 22. The secret rule passes password
    // through SecretCodec whenever a body is written or read.
    static const RecordSchema<H> schema("HostModel", {
        recordField<&H::id>("id", 0),
        recordField<&H::ipAddress>("ipAddress", 1),
        recordField<&H::port>("port", 2, {.inJson = Missing::Default}),
        recordField<&H::groupId>("groupId", 3),
        recordField<&H::username>("username", 4),
        recordField<&H::password>("password", 5, {.secret = alwaysSecret}),
        recordField<&H::name>("name", 6),
        recordField<&H::remark>("remark", 7),
        recordField<&H::lastConnection>("lastConnection", 8),
        recordField<&H::order>("order", 9),
        recordField<&H::connectionType>("connectionType", 10),
        recordField<&H::encoding>("encoding", 11),
        recordField<&H::syncStatus>("syncStatus", 12, {.inJson = Missing::Default}),
        recordField<&H::certificateId>("certificateId", 13),
        recordField<&H::version>("version", 14, {.inJson = Missing::Default}),
        recordField<&H::connectStatus>("connectStatus", kNotStored, {.inJson = Missing::Default}),
        recordField<&H::jumpHostIds>("jumpHostIds", 15),
        recordField<&H::hostType>("hostType", 16, {.inJson = Missing::Default}),
        recordField<&H::extraParams>("extraParams", 17),
    });
    return schema;
}

QString HostModel::toString() const
{
    // One arg call fills all eight places together, so a percent sign in a name or user cannot
    // shift the later values.
    return kDebugForm.arg(id, debugText(hostType), ipAddress, debugText(port), username, name,
                          debugText(connectStatus), debugText(extraParams));
}
