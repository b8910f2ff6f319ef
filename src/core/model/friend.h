#pragma once

#include "core/model/reply_record.h"

#include <QString>

// One partner of the settings page, as "/friends" lists it.
class Friend : public ReplyRecord<Friend>
{
public:
    static const RecordSchema<Friend> &schema();

    qint64 id = 0;
    QString name;
    QString description;
    QString svgBlack; // logo for a dark UI
    QString svgWhite; // logo for a light UI
    QString url;      // the partner's page
    qint64 state = 0;
    qint64 sort = 0;
};
