#pragma once

#include "core/model/reply_record.h"

#include <QString>

// One shared command of the market, as "/command/page" lists it.
class CommandMarketModel : public ReplyRecord<CommandMarketModel>
{
public:
    static const RecordSchema<CommandMarketModel> &schema();

    QString toString() const;

    QString id;
    qint64 parentId = 0;
    qint64 userId = 0; // the sharer's account
    qint64 classId = 0;
    QString title;
    QString remark;
    QString content; // shell text with parameter placeholders
    qint64 share = 0;
    qint64 score = 0;
    qint64 useNum = 0; // downloads
    qint64 likeNum = 0;
    QString createTime;
    QString updateTime;
    qint64 deleted = 0;
    QString commandClassName;
    bool myself = false; // shared by the signed-in user
    bool use = false;    // downloaded by the signed-in user
    bool like = false;
    QString userName;
    QString syncCommandId; // the sharer's local command
};
