#pragma once

#include "core/model/reply_record.h"

#include <QDateTime>
#include <QString>

// One backup stored on the service, as "/synV2" lists it.
class SynV2 : public ReplyRecord<SynV2>
{
public:
    static const RecordSchema<SynV2> &schema();

    QString toString() const;

    QString id;
    qint64 userId = 0;
    QString content; // the encrypted text
    QDateTime createAt;
    QString numberContent; // the record counts as JSON text
};
