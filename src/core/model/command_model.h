#pragma once

#include "core/model/schema_record.h"

#include <QString>

#include <optional>
#include <vector>

// A saved command snippet.
class CommandModel : public SchemaRecord<CommandModel>
{
public:
    static constexpr int typeId = 4;
    static const RecordSchema<CommandModel> &schema();
    using SchemaRecord::fromJson;

    QString id;
    QString name;
    QString code;
    // One map per placeholder of code, in order: "index" {"start", "end"}, "content", "paramName".
    std::optional<std::vector<StoreMap>> codeParams;
    std::optional<QString> groupId = QStringLiteral("0"); // "0": the root group
    QString createTime; // local time "yyyy-MM-dd HH:mm:ss"
    qint64 version = 1;
    qint64 syncStatus = 0;
    qint64 share = 0;
};
