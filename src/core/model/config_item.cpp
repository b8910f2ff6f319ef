/*
 * Describes a setting for storage and JSON, and supplies the FieldForm that its list of choices
 * needs. The specialisation stands before schema() because recordField needs it there. The field
 * is optional, so OptionalForm deals with null and passes only present lists to this form.
 */
#include "core/model/config_item.h"

// The choices are stored as ConfigOption records in a general list.
template <>
struct FieldForm<std::vector<ConfigOption>>
{
    static constexpr bool nullable = false;

    static StoreValue toStore(const std::vector<ConfigOption> &options)
    {
        StoreList list;
        // Each choice is copied into a record of its own, so the stored list does not share
        // objects with the setting.
        for (const ConfigOption &option : options)
            list.emplace_back(RecordPtr(std::make_shared<ConfigOption>(option)));
        return list;
    }

    static bool fromStore(const StoreValue &stored, std::vector<ConfigOption> &options)
    {
        if (stored.kind() != StoreValue::Kind::List)
            return false;
        options.clear();
        for (const StoreValue &element : stored.toList()) {
            // One element that is not a ConfigOption fails the whole list; the choices read before
            // it stay in options, so the caller must not use them.
            const auto option = element.record<ConfigOption>();
            if (!option)
                return false;
            options.push_back(*option);
        }
        return true;
    }

    static OrderedJson toJson(const std::vector<ConfigOption> &options)
    {
        JsonElements elements;
        for (const ConfigOption &option : options)
            elements.emplace_back(option.toJson());
        return elements;
    }
};

namespace {
bool holdsBackupPassword(const ConfigItem &item)
{
    // Secrecy depends on the item, not the field: value is secret only in the setting named
    // "syn_pwd".
    return item.name == QLatin1String(ConfigItem::backupPasswordName);
}
}

const RecordSchema<ConfigItem> &ConfigItem::schema()
{
    using C = ConfigItem;
    static const RecordSchema<C> schema("ConfigItem", {
        recordField<&C::name>("name", 0),
        recordField<&C::tips>("tips", 1),
        recordField<&C::type>("type", 2),
        recordField<&C::value>("value", 3, {.secret = holdsBackupPassword}),
        recordField<&C::options>("options", 4),
        recordField<&C::group>("group", 5),
    });
    return schema;
}
