/*
 * Finds the id of a stored host by repeating the fetch until the collection answers, then
 * comparing names.
 */
#include "stored_host_lookup.h"

#include "event_wait.h"

#include "core/common/locator.h"
#include "core/logic/host/host_service_logic.h"

Result<QString> StoredHostLookup::idOf(const QString &hostName)
{
    const HostServiceLogic &hosts = Locator::getOrPut<HostServiceLogic>();
    Result<QList<HostServiceLogic::Ptr>> stored = hosts.fetchHostByGroupIdAndKeyword(QString(), QString());
    EventWait::until([&] {
        stored = hosts.fetchHostByGroupIdAndKeyword(QString(), QString());
        return stored.ok();
    });
    if (!stored)
        return Result<QString>::failure(stored.error());
    // The comparison is exact, including case; if two hosts share the name, the first in the
    // fetched list is taken.
    for (const HostServiceLogic::Ptr &host : stored.value()) {
        if (host->name == hostName)
            return host->id;
    }
    return Result<QString>::failure(QStringLiteral("there is no stored host named %1").arg(hostName));
}
