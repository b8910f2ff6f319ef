#pragma once

#include "core/logic/config/config_state.h"
#include "core/logic/repository/record_box.h"
#include "core/model/config_item.h"
#include "core/storage/store_value.h"

#include <QString>

#include <functional>
#include <memory>

// The repository of the settings (collection "configs", keyed by name), merged with the
// default table at every start.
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

    ConfigState &state;

private:
    void initBox();
    void withBox(std::function<void(Result<RecordBox<ConfigItem>>)> use);

    RecordBox<ConfigItem> m_box;
};
