#pragma once

#include "core/model/schema_record.h"

#include <QString>

#include <optional>

// Registered so that older files read; never created or stored by this system.
class ActiveIdModel : public SchemaRecord<ActiveIdModel>
{
public:
    static constexpr int typeId = 14;
    static const RecordSchema<ActiveIdModel> &schema();

    QString toString() const;

    QString id;
    QString objectId;
    QString type;
    std::optional<QString> createAt;
};
