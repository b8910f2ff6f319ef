/*
 * Keeps the observable list of key bindings in step with one JSON text in the configuration.
 * createShortcutsModel waits for the configuration to load and fills the list; after that, a
 * change of the stored value is read in again. Edits go the other way: the list changes first,
 * then is written as a whole.
 */
#include "core/logic/term/shortcut_store.h"

#include "core/common/error_hook.h"
#include "core/logic/config/config_service_logic.h"

ShortcutStore::ShortcutStore(ConfigServiceLogic &configs, ObservableList<ShortcutModel> &keyBindings)
    : m_configs(configs), m_keyBindings(keyBindings)
{
    QObject::connect(&configs.state.values.observe(config_key::shortcuts), &ObservableBase::changed, &m_following,
                     [this] {
                         // Changes before the first fill are skipped, as createShortcutsModel
                         // reads the value itself once loading is over.
                         if (m_filled)
                             take({});
                     });
}

void ShortcutStore::createShortcutsModel(Done done)
{
    m_configs.whenLoaded([this, done](Status loaded) {
        if (!loaded)
            return ErrorHook::deliver(done, loaded);
        take(done);
    });
}

void ShortcutStore::take(const Done &done)
{
    const Result<QString> text = m_configs.state.values.read(config_key::shortcuts);
    if (!text) {
        show(ShortcutModel::defaults());
        return ErrorHook::deliver(done, Status::failure(text.error()));
    }
    // With nothing stored yet, the defaults are shown and also written.
    if (text.value().isEmpty())
        return useDefaults(done);
    useStored(text.value(), done);
}

void ShortcutStore::useStored(const QString &text, const Done &done)
{
    Result<QList<ShortcutModel>> stored = ShortcutModel::listFromJson(text);
    if (stored) {
        show(std::move(stored).value());
        return ErrorHook::deliver(done, {});
    }
    // Text that cannot be parsed gives the defaults for display only: the stored text is not
    // overwritten, and done receives the parse error.
    show(ShortcutModel::defaults());
    ErrorHook::deliver(done, Status::failure(stored.error()));
}

void ShortcutStore::useDefaults(const Done &done)
{
    show(ShortcutModel::defaults());
    store(done);
}

void ShortcutStore::show(QList<ShortcutModel> bindings)
{
    // A change that brings the bindings already shown ends here without replacing the list.
    // m_filled lets the first fill through even when both lists are empty.
    if (m_filled && bindings == m_keyBindings.value())
        return;
    m_filled = true;
    m_keyBindings.assign(std::move(bindings));
}

void ShortcutStore::updateShortcutModel(qsizetype index, ShortcutModel binding, Done done)
{
    if (index < 0 || index >= m_keyBindings.size())
        return ErrorHook::deliver(done, Status::failure(QStringLiteral("Key bindings: no binding at %1.").arg(index)));
    const ShortcutModel before = m_keyBindings.value().at(index);
    m_keyBindings.replace(index, std::move(binding));
    // A failed write puts the binding the file still holds back in the list.
    store([this, index, before, done](Status stored) {
        // The index is checked again because the list may have become shorter by the time the
        // write reports.
        if (!stored && index < m_keyBindings.size())
            m_keyBindings.replace(index, before);
        ErrorHook::deliver(done, stored);
    });
}

void ShortcutStore::store(const Done &done)
{
    const QString text = QString::fromUtf8(ShortcutModel::listToJson(m_keyBindings.value()));
    m_configs.set(config_key::shortcuts, text, done);
}
