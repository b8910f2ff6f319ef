#pragma once

#include "core/model/reply_record.h"

#include <QString>

// One community group's QR code, as "/groups_qrcode" lists it.
class QRCodeModel : public ReplyRecord<QRCodeModel>
{
public:
    static const RecordSchema<QRCodeModel> &schema();

    qint64 id = 0;
    QString name;
    QString url; // address of the picture, may be empty
    qint64 type = 0;
    qint64 state = 0;
};
