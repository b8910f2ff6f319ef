/*
 * Holds a private key with its name and optional password as plain fields, which schema()
 * describes for the reading and writing inherited from SchemaRecord.
 */
#pragma once

#include "core/model/schema_record.h"

#include <QString>

#include <optional>

// A stored private key.
class CertificateModel : public SchemaRecord<CertificateModel>
{
public:
    static constexpr int typeId = 2;
    static const RecordSchema<CertificateModel> &schema();
    using SchemaRecord::fromJson;

    QString id;
    QString name;
    qint64 length = 0; // characters of privateKey
    QString privateKey;
    std::optional<QString> privateKeyPassword;
    qint64 version = 1;
};
