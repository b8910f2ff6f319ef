#pragma once

#include "core/common/observable_list.h"
#include "core/common/result.h"
#include "core/model/shortcut_model.h"

#include <QLatin1StringView>

#include <functional>

class ConfigServiceLogic;

// Loads the key bindings from the settings into the session manager's list, and writes the
// whole list back after each change. It must outlive the calls it starts.
class ShortcutStore
{
public:
    static constexpr QLatin1StringView kSettingName{"shortcuts"};
    // Given the outcome; without one, a failure goes to the error hook.
    using Done = std::function<void(Status)>;

    ShortcutStore(ConfigServiceLogic &configs, ObservableList<ShortcutModel> &keyBindings);

    // Fills the list once: a stored list as it is stored, the defaults (which are then stored)
    // while the setting is missing or empty. A stored text that does not read is left as it is
    // and reported, and the defaults serve meanwhile so that the keys still work.
    void createShortcutsModel(Done done = {});
    // Puts the binding in place of the one at index and stores the list.
    void updateShortcutModel(qsizetype index, ShortcutModel binding, Done done = {});

private:
    void useStored(const QString &text, const Done &done);
    void useDefaults(const Done &done);
    void store(const Done &done);

    ConfigServiceLogic &m_configs;
    ObservableList<ShortcutModel> &m_keyBindings;
};
