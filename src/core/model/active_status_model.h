/*
 * Declares a record with a preset id and two optional fields that are empty until they are set.
 */
#pragma once

#include "core/model/schema_record.h"

#include <QString>

#include <optional>

// The per-installation status record, always stored under "1".
class ActiveStatusModel : public SchemaRecord<ActiveStatusModel>
{
public:
    static constexpr int typeId = 9;
    static const RecordSchema<ActiveStatusModel> &schema();

    QString id = QStringLiteral("1");
    std::optional<QString> noticeRead;
    std::optional<qint64> skipVersion;
};
