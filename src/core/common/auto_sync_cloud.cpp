/*
 * Starts the installed upload once the configuration has loaded and asks for it. setUpload and run
 * share one static function object, read only when the load completes, so a later setUpload still
 * takes effect.
 */
#include "core/common/auto_sync_cloud.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"

namespace {

// The sync_time choice "发生修改时": back up after each change.
constexpr qint64 syncOnChange = 2;

} // namespace

void AutoSyncCloud::setUpload(Upload upload_)
{
    upload() = std::move(upload_);
}

void AutoSyncCloud::run()
{
    ConfigServiceLogic &configs = Locator::getOrPut<ConfigServiceLogic>();
    configs.whenLoaded([&configs](Status loaded) {
        if (!loaded)
            return ErrorHook::report(loaded.error());
        // Calling an empty std::function would throw, hence the test.
        if (configs.state.values.get(config_key::syncTime) == syncOnChange && upload())
            upload()();
    });
}

AutoSyncCloud::Upload &AutoSyncCloud::upload()
{
    static Upload installed;
    return installed;
}
