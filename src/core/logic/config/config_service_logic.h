#pragma once

#include "core/logic/config/config_key.h"
#include "core/logic/config/config_state.h"
#include "core/logic/repository/record_box.h"
#include "core/model/config_item.h"
#include "core/storage/store_value.h"

#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

// The repository of the settings (collection "configs", keyed by name), merged with the
// default table at every start. state.values holds every setting as a typed observable value
// that follows each write from the moment it is made.
class ConfigServiceLogic
{
public:
    static constexpr char collectionName[] = "configs";
    using Ptr = std::shared_ptr<ConfigItem>;
    using Done = StoreBox::Done;
    // The stored setting, or null when there is none.
    using Loaded = std::function<void(Result<Ptr>)>;

    ConfigServiceLogic();

    void onInit();

    // From the collection, not from configs.
    void loadConfig(const QString &name, Loaded done);
    // Stores under the name; configs is not reloaded.
    void saveConfig(Ptr item, Done done = {});
    // Sets the value of the stored setting, writes it, merges and reloads; a name that is not
    // stored does nothing.
    void updateConfig(const QString &name, StoreValue value, Done done = {});
    // updateConfig for a typed key.
    template <typename T>
    void set(ConfigKey<T> key, std::type_identity_t<T> value, Done done = {})
    {
        updateConfig(QString::fromLatin1(key.name), StoreValue(std::move(value)), std::move(done));
    }
    // Runs done once the stored settings are in state.values: at once when they are, else
    // when the collection has opened (a failure when it cannot).
    void whenLoaded(Done done);

    ConfigState &state;

private:
    void initBox();
    void withBox(std::function<void(Result<RecordBox<ConfigItem>>)> use);
    void takeStored();
    void write(const RecordBox<ConfigItem> &box, const Ptr &item, Done done);
    void takeHeld(const RecordBox<ConfigItem> &box, const QString &name);

    RecordBox<ConfigItem> m_box;
};
