#pragma once

#include "core/model/schema_record.h"

#include <QString>

// A group of commands.
class CommandGroupModel : public SchemaRecord<CommandGroupModel>
{
public:
    static constexpr int typeId = 8;
    static const RecordSchema<CommandGroupModel> &schema();
    using SchemaRecord::fromJson;

    QString id;
    QString name;
    QString createTime; // local time "yyyy-MM-dd HH:mm:ss"
    qint64 version = 1;
    qint64 syncStatus = 0;
};
