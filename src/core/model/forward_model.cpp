/*
 * Describes a port forward to the shared schema code, which stores and exchanges it, and formats
 * one as debug text.
 */
#include "core/model/forward_model.h"

#include "core/model/debug_text.h"

namespace {
const QString kDebugForm = QStringLiteral(
    "Forward{uuid: %1, name: %2, hostUUID: %3, type: %4, localIP: %5, localPort: %6, "
    "remoteHost: %7, remotePort: %8, isRunning: %9}");
}

const RecordSchema<ForwardModel> &ForwardModel::schema()
{
    using F = ForwardModel;
    // Stored bodies are read by the index, so renumbering a field would load existing records into
    // the wrong members. JSON without isRunning leaves it false.
    static const RecordSchema<F> schema("ForwardModel", {
        recordField<&F::uuid>("uuid", 0),
        recordField<&F::name>("name", 1),
        recordField<&F::hostUUID>("hostUUID", 2),
        recordField<&F::type>("type", 3),
        recordField<&F::localIP>("localIP", 4),
        recordField<&F::localPort>("localPort", 5),
        recordField<&F::remoteHost>("remoteHost", 6),
        recordField<&F::remotePort>("remotePort", 7),
        recordField<&F::isRunning>("isRunning", 8, {.inJson = Missing::Default}),
    });
    return schema;
}

QString ForwardModel::toString() const
{
    // All values go into a single arg call, so a "%1" inside a name is not taken for a
    // placeholder.
    return kDebugForm.arg(uuid, name, hostUUID, type, localIP, localPort, remoteHost, remotePort,
                          debugText(isRunning));
}
