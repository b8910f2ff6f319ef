/*
 * Posts without a body; the id is escaped so that it stays one path segment.
 */
#include "core/http/sync_api.h"

void SyncApi::removeOneSyncById(const QString &id, HttpService::Completion done)
{
    HttpService::shared().postJson(QStringLiteral("/synV2/remove/") + ServiceUrl::segment(id), std::nullopt,
                                   std::move(done));
}
