#pragma once

#include "core/model/reply_record.h"

#include <QString>

// One category of the command market, as "/command-class/list" lists it.
class CommandMarketClassModel : public ReplyRecord<CommandMarketClassModel>
{
public:
    static const RecordSchema<CommandMarketClassModel> &schema();

    // Also checks the members the record does not keep: sort, createTime, updateTime and an
    // optional userId.
    static Result<CommandMarketClassModel> fromJson(const QJsonObject &json);

    qint64 id = 0;
    QString name;
};
