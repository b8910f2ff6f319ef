#pragma once

#include "core/common/observable.h"
#include "core/logic/config/config_key.h"

#include <QString>

#include <map>
#include <memory>
#include <variant>

class ConfigItem;

// Every setting of the default table as a typed observable value. Each starts at the table's
// default and follows the stored setting once that is read; it notifies when the stored value
// changes. A stored value of another kind than the setting's leaves the value as it was.
class ConfigValues
{
public:
    ConfigValues();
    ConfigValues(const ConfigValues &) = delete;
    ConfigValues &operator=(const ConfigValues &) = delete;

    template <typename T>
    const Observable<T> &observe(ConfigKey<T> key) const
    {
        return *std::get<std::unique_ptr<Observable<T>>>(m_entries.at(QString::fromLatin1(key.name)));
    }

    template <typename T>
    const T &get(ConfigKey<T> key) const
    {
        return observe(key).value();
    }

    // Takes the value of a stored setting; settings the table does not know are left out.
    void take(const ConfigItem &item);

private:
    using Value = std::variant<std::unique_ptr<Observable<bool>>, std::unique_ptr<Observable<qint64>>,
                               std::unique_ptr<Observable<QString>>>;
    std::map<QString, Value> m_entries;
};
