#include "core/logic/term/shortcut_store.h"

#include "core/common/error_hook.h"
#include "core/logic/config/config_service_logic.h"
#include "core/model/store_json.h"

ShortcutStore::ShortcutStore(ConfigServiceLogic &configs, ObservableList<ShortcutModel> &keyBindings)
    : m_configs(configs), m_keyBindings(keyBindings)
{
}

void ShortcutStore::createShortcutsModel(Done done)
{
    m_configs.loadConfig(QString(kSettingName), [this, done](Result<ConfigServiceLogic::Ptr> setting) {
        if (!setting)
            return ErrorHook::deliver(done, Status::failure(setting.error()));
        const ConfigServiceLogic::Ptr &item = setting.value();
        const QString text = item && !item->value.isNull() ? StoreJson::debugText(item->value) : QString();
        if (text.isEmpty())
            return useDefaults(done);
        useStored(text, done);
    });
}

void ShortcutStore::useStored(const QString &text, const Done &done)
{
    Result<QList<ShortcutModel>> stored = ShortcutModel::listFromJson(text);
    if (stored) {
        m_keyBindings.assign(std::move(stored).value());
        return ErrorHook::deliver(done, {});
    }
    m_keyBindings.assign(ShortcutModel::defaults());
    ErrorHook::deliver(done, Status::failure(stored.error()));
}

void ShortcutStore::useDefaults(const Done &done)
{
    m_keyBindings.assign(ShortcutModel::defaults());
    store(done);
}

void ShortcutStore::updateShortcutModel(qsizetype index, ShortcutModel binding, Done done)
{
    if (index < 0 || index >= m_keyBindings.size())
        return ErrorHook::deliver(done, Status::failure(QStringLiteral("Key bindings: no binding at %1.").arg(index)));
    m_keyBindings.replace(index, std::move(binding));
    store(done);
}

void ShortcutStore::store(const Done &done)
{
    const QString text = QString::fromUtf8(ShortcutModel::listToJson(m_keyBindings.value()));
    m_configs.updateConfig(QString(kSettingName), text, done);
}
