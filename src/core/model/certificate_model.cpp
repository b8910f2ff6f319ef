/*
 * Lists the record's fields with their names and numbers in a schema built on first use, and marks
 * privateKey and privateKeyPassword with alwaysSecret.
 */
#include "core/model/certificate_model.h"

const RecordSchema<CertificateModel> &CertificateModel::schema()
{
    using C = CertificateModel;
    static const RecordSchema<C> schema("CertificateModel", {
        recordField<&C::id>("id", 0),
        recordField<&C::name>("name", 1),
        recordField<&C::length>("length", 2),
        recordField<&C::privateKey>("privateKey", 3, {.secret = alwaysSecret}),
        recordField<&C::privateKeyPassword>("privateKeyPassword", 4, {.secret = alwaysSecret}),
        recordField<&C::version>("version", 5),
    });
    return schema;
}
