/*
 * Registers the repositories, then whatever the caller adds, then the HttpService, and last
 * connects the automatic upload to it. The order matters because the locator ends its instances in
 * reverse: the service, which holds a reference to the user logic, goes before it.
 */
#include "core/http/online_services.h"

#include "core/common/auto_sync_cloud.h"
#include "core/common/locator.h"
#include "core/http/cloud_sync.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "core/logic/user/user_service_logic.h"

HttpService &OnlineServices::registerAll(const QUrl &serviceUrl, const std::function<void()> &beforeService)
{
    // A repeated call stops here: serviceUrl is ignored, beforeService does not run and the upload
    // hook is left as it is.
    if (HttpService *kept = Locator::find<HttpService>())
        return *kept;
    UserServiceLogic &users = Locator::getOrPut<UserServiceLogic>();
    Locator::getOrPut<ConfigServiceLogic>();
    Locator::getOrPut<HostServiceLogic>();
    Locator::getOrPut<GroupServiceLogic>();
    Locator::getOrPut<CertificateServiceLogic>();
    Locator::getOrPut<CommandServiceLogic>();
    Locator::getOrPut<NotesServiceLogic>();
    Locator::getOrPut<NoteGroupsServiceLogic>();
    Locator::getOrPut<ForwardServiceLogic>();
    // Runs at the last point before the service is registered; anything registered later would end
    // before the service does.
    if (beforeService)
        beforeService();
    HttpService &service = Locator::put<HttpService>(users, serviceUrl);
    // Looked up at each change: the service may be gone and replaced (tests) while this stays.
    AutoSyncCloud::setUpload([] {
        // With no service registered, the change requests no upload.
        if (HttpService *http = Locator::find<HttpService>())
            http->cloudSync().requestUpload();
    });
    return service;
}
