/*
 * Maps the JSON members of a QR code entry to fields; none has a stored index, so the table serves
 * the JSON form only.
 */
#include "core/model/qr_code_model.h"

const RecordSchema<QRCodeModel> &QRCodeModel::schema()
{
    using Q = QRCodeModel;
    static const RecordSchema<Q> schema("QRCodeModel", {
        recordField<&Q::id>("id", kNotStored),
        recordField<&Q::name>("name", kNotStored),
        recordField<&Q::url>("url", kNotStored),
        recordField<&Q::type>("type", kNotStored),
        recordField<&Q::state>("state", kNotStored),
    });
    return schema;
}
