#pragma once

#include "core/model/schema_record.h"

#include <QDateTime>
#include <QString>

// A keyword-highlighting rule of the terminal.
class HighlightModel : public SchemaRecord<HighlightModel>
{
public:
    static constexpr int typeId = 10;
    static const RecordSchema<HighlightModel> &schema();

    QString id;
    QString name;
    QString regex;
    QString color; // as the rules dialog stores it
    QDateTime createdAt;
};
