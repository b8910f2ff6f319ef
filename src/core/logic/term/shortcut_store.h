#pragma once

#include "core/common/observable_list.h"
#include "base/result.h"
#include "core/logic/config/config_key.h"
#include "core/model/shortcut_model.h"

#include <QLatin1StringView>
#include <QObject>

#include <functional>

class ConfigServiceLogic;

// Loads the key bindings from the settings into the session manager's list, writes the whole
// list back after each change, and keeps the list in step with the setting when it is changed
// elsewhere. It must outlive the calls it starts.
class ShortcutStore
{
public:
    static constexpr QLatin1StringView kSettingName{config_key::shortcuts.name};
    // Given the outcome; without one, a failure goes to the error hook.
    using Done = std::function<void(Status)>;

    ShortcutStore(ConfigServiceLogic &configs, ObservableList<ShortcutModel> &keyBindings);

    // Fills the list: a stored list as it is stored, the defaults (which are then stored) while
    // the setting is missing or empty. A stored value that does not read is left as it is and
    // reported, and the defaults serve meanwhile so that the keys still work. From then on each
    // change of the setting is taken the same way.
    void createShortcutsModel(Done done = {});
    // Puts the binding in place of the one at index and stores the list.
    void updateShortcutModel(qsizetype index, ShortcutModel binding, Done done = {});

private:
    void take(const Done &done);
    void useStored(const QString &text, const Done &done);
    void useDefaults(const Done &done);
    // A list equal to the one shown is not announced again once the list is filled.
    void show(QList<ShortcutModel> bindings);
    void store(const Done &done);

    ConfigServiceLogic &m_configs;
    ObservableList<ShortcutModel> &m_keyBindings;
    bool m_filled = false;
    // Its end ends the following of the setting.
    QObject m_following;
};
