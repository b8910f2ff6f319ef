#pragma once

#include "core/model/schema_record.h"

#include <QString>

#include <optional>

// A host group.
class GroupModel : public SchemaRecord<GroupModel>
{
public:
    static constexpr int typeId = 1;
    static const RecordSchema<GroupModel> &schema();
    using SchemaRecord::fromJson;

    QString id;
    QString name;
    QString color; // eight upper-case hex digits, ARGB, without "#"
    qint64 syncStatus = 0;
    qint64 version = 1;
    std::optional<qint64> hostNum = 0;
};
