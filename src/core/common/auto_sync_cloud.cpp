#include "core/common/auto_sync_cloud.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"

namespace {

const QString syncTimeName = QStringLiteral("sync_time");
// The sync_time choice "发生修改时": back up after each change.
constexpr qint64 syncOnChange = 2;

bool syncsOnChange(const ConfigServiceLogic::Ptr &setting)
{
    return setting && setting->value.kind() == StoreValue::Kind::Int && setting->value.toInt() == syncOnChange;
}

} // namespace

void AutoSyncCloud::setUpload(Upload upload_)
{
    upload() = std::move(upload_);
}

void AutoSyncCloud::run()
{
    Locator::getOrPut<ConfigServiceLogic>().loadConfig(syncTimeName, [](Result<ConfigServiceLogic::Ptr> setting) {
        if (!setting)
            return ErrorHook::report(setting.error());
        if (syncsOnChange(setting.value()) && upload())
            upload()();
    });
}

AutoSyncCloud::Upload &AutoSyncCloud::upload()
{
    static Upload installed;
    return installed;
}
