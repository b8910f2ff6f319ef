#pragma once

#include "core/model/config_option.h"
#include "core/model/schema_record.h"

#include <QString>

#include <optional>
#include <vector>

// One setting, stored under its name.
class ConfigItem : public SchemaRecord<ConfigItem>
{
public:
    static constexpr int typeId = 6;
    static const RecordSchema<ConfigItem> &schema();

    // The setting whose value is the backup password, a secret at rest.
    static constexpr char backupPasswordName[] = "syn_pwd";

    QString name;
    QString tips; // the label on the settings page
    QString type; // "text", "switch", "number" or "option"
    StoreValue value;
    std::optional<std::vector<ConfigOption>> options;
    QString group;
};
