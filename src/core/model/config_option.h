#pragma once

#include "core/model/schema_record.h"

#include <QString>

// One choice of an "option" setting; stored only inside ConfigItem::options.
class ConfigOption : public SchemaRecord<ConfigOption>
{
public:
    static constexpr int typeId = 7;
    static const RecordSchema<ConfigOption> &schema();

    qint64 id = 0; // the value the setting takes when this choice is made
    QString name;
    QString tips;
};
