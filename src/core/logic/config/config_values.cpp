#include "core/logic/config/config_values.h"

#include "core/logic/config/config_state.h"
#include "core/logic/config/default_config_table.h"
#include "core/model/config_item.h"

#include <cstring>

namespace {

void assign(Observable<bool> &value, const StoreValue &stored)
{
    if (stored.kind() == StoreValue::Kind::Bool)
        value.set(stored.toBool());
}

void assign(Observable<qint64> &value, const StoreValue &stored)
{
    if (stored.kind() == StoreValue::Kind::Int)
        value.set(stored.toInt());
}

void assign(Observable<QString> &value, const StoreValue &stored)
{
    if (stored.kind() == StoreValue::Kind::Text)
        value.set(stored.toText());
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
            value = std::make_unique<Observable<bool>>(initial.toBool());
        else if (std::strcmp(row.type, default_config::textType) == 0)
            value = std::make_unique<Observable<QString>>(initial.toText());
        else
            value = std::make_unique<Observable<qint64>>(initial.toInt());
        m_entries.emplace(QString::fromUtf8(row.key), std::move(value));
    }
}

void ConfigValues::take(const ConfigItem &item)
{
    auto found = m_entries.find(item.name);
    if (found != m_entries.end())
        std::visit([&item](auto &value) { assign(*value, item.value); }, found->second);
}
