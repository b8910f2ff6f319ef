/*
 * Carries out the actions of the restore dialog by handing each to the hosts logic, the sync
 * service or the config store, and turns the replies to a delete and a reset into toasts. The
 * reply callbacks capture just the caller's function, not this object, so they may run after it is
 * destroyed.
 */
#include "view/desktop/sync/cloud_download_logic.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/http/cloud_sync.h"
#include "core/http/http_service.h"
#include "core/http/sync_api.h"
#include "core/logic/config/config_service_logic.h"
#include "view/desktop/hosts/hosts_logic.h"

namespace {
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

CloudDownloadLogic::CloudDownloadLogic()
    : m_hosts(Locator::getOrPut<HostsLogic>()), m_configs(Locator::getOrPut<ConfigServiceLogic>())
{
}

void CloudDownloadLogic::reload()
{
    m_hosts.getClouds();
}

void CloudDownloadLogic::download(const QString &id)
{
    HttpService::shared().cloudSync().syncFromServer(id);
}

void CloudDownloadLogic::remove(const QString &id, std::function<void()> reloaded)
{
    // Looked up again on the reply: the dialog and its logic may be gone by then.
    SyncApi::removeOneSyncById(id, [reloaded](std::optional<ApiEnvelope> reply) {
        // No reply and a refusal both count as failure: the first shows kNoReply, the second the
        // service's own message.
        if (reply && reply->success())
            Toast::show(text(kDeletedTitle), text(kDeletedText), Toast::Kind::Success);
        else
            Toast::show(text(kDeleteFailedTitle), reply ? reply->message() : text(kNoReply), Toast::Kind::Error);
        // Reloads after a failed delete too, so `reloaded` says nothing about success.
        if (HostsLogic *hosts = Locator::find<HostsLogic>())
            hosts->getClouds(reloaded);
    });
}

void CloudDownloadLogic::resetSyncPassword(std::function<void()> done)
{
    m_configs.set(config_key::synPwd, QString(), [done](Status written) {
        if (written)
            Toast::show(text(kResetTitle), text(kResetText), Toast::Kind::Success);
        else
            ErrorHook::report(written.error());
        // Runs after a failed write as well; an empty function must be skipped because calling it
        // throws.
        if (done)
            done();
    });
}
