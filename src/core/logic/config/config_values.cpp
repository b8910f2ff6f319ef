#include "core/logic/config/config_values.h"

#include "core/logic/config/config_state.h"
#include "core/logic/config/default_config_table.h"
#include "core/model/config_item.h"

#include <cstring>
#include <optional>

namespace {

// The stored value as a value of the setting's type, or none when it is of another kind.
template <typename T>
std::optional<T> valueOf(const StoreValue &stored);

template <>
std::optional<bool> valueOf(const StoreValue &stored)
{
    if (stored.kind() == StoreValue::Kind::Bool)
        return stored.toBool();
    return std::nullopt;
}

template <>
std::optional<qint64> valueOf(const StoreValue &stored)
{
    if (stored.kind() == StoreValue::Kind::Int)
        return stored.toInt();
    return std::nullopt;
}

// A number may be stored as a whole number, as a decimal one (the font keys store 18.0) or as
// text that holds one.
template <>
std::optional<double> valueOf(const StoreValue &stored)
{
    switch (stored.kind()) {
    case StoreValue::Kind::Int:
        return double(stored.toInt());
    case StoreValue::Kind::Double:
        return stored.toDouble();
    case StoreValue::Kind::Text: {
        bool ok = false;
        const double parsed = stored.toText().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(parsed) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

template <>
std::optional<QString> valueOf(const StoreValue &stored)
{
    if (stored.kind() == StoreValue::Kind::Text)
        return stored.toText();
    return std::nullopt;
}

// True when the stored value was of the setting's kind.
template <typename T>
bool assign(Observable<T> &value, const StoreValue &stored)
{
    const std::optional<T> read = valueOf<T>(stored);
    if (read)
        value.set(*read);
    return read.has_value();
}

template <typename T>
std::unique_ptr<Observable<T>> observableOf(const StoreValue &initial)
{
    return std::make_unique<Observable<T>>(valueOf<T>(initial).value_or(T()));
}

} // namespace

ConfigValues::ConfigValues()
{
    // Without a Downloads folder the download path starts empty; the merge reports that.
    const Result<QString> downloads = ConfigState::getDownLoadPath();
    const QString downloadFolder = downloads ? downloads.value() : QString();
    for (const DefaultConfigRow &row : default_config::table) {
        const StoreValue initial = ConfigState::defaultValueOf(row, downloadFolder);
        Value value;
        if (std::strcmp(row.type, default_config::switchType) == 0)
            value = observableOf<bool>(initial);
        else if (std::strcmp(row.type, default_config::textType) == 0)
            value = observableOf<QString>(initial);
        else if (std::strcmp(row.type, default_config::numberType) == 0)
            value = observableOf<double>(initial);
        else
            value = observableOf<qint64>(initial);
        m_entries.emplace(QString::fromUtf8(row.key), Entry{std::move(value)});
    }
}

void ConfigValues::take(const ConfigItem &item)
{
    auto found = m_entries.find(item.name);
    if (found == m_entries.end())
        return;
    Entry &entry = found->second;
    entry.foreign = !std::visit([&item](auto &value) { return assign(*value, item.value); }, entry.value);
}
