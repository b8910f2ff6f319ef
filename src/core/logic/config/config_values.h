#pragma once

#include "core/common/observable.h"
#include "base/result.h"
#include "core/logic/config/config_key.h"

#include <QString>

#include <map>
#include <memory>
#include <variant>

class ConfigItem;

// Every setting of the default table as a typed observable value. Each starts at the table's
// default and follows the stored setting once that is read; it notifies when the stored value
// changes. A number is read from a stored whole or decimal number or from text that holds one;
// the other kinds only from their own. A stored value of another kind leaves the value as it
// was, and read() then fails until a value of the setting's kind is stored.
class ConfigValues
{
public:
    static inline const QString kOtherKind = QStringLiteral("The setting %1 holds a value of another kind.");

    ConfigValues();
    ConfigValues(const ConfigValues &) = delete;
    ConfigValues &operator=(const ConfigValues &) = delete;

    template <typename T>
    const Observable<T> &observe(ConfigKey<T> key) const
    {
        return *std::get<std::unique_ptr<Observable<T>>>(entry(key.name).value);
    }

    template <typename T>
    const T &get(ConfigKey<T> key) const
    {
        return observe(key).value();
    }

    // The value, or a failure naming the setting while its stored value is of another kind.
    template <typename T>
    Result<T> read(ConfigKey<T> key) const
    {
        if (entry(key.name).foreign)
            return Result<T>::failure(kOtherKind.arg(QLatin1String(key.name)));
        return get(key);
    }

    // Takes the value of a stored setting; settings the table does not know are left out.
    void take(const ConfigItem &item);

private:
    using Value = std::variant<std::unique_ptr<Observable<bool>>, std::unique_ptr<Observable<qint64>>,
                               std::unique_ptr<Observable<double>>, std::unique_ptr<Observable<QString>>>;
    struct Entry
    {
        Value value;
        // The last stored value was of another kind.
        bool foreign = false;
    };

    const Entry &entry(const char *name) const { return m_entries.at(QString::fromLatin1(name)); }

    std::map<QString, Entry> m_entries;
};
