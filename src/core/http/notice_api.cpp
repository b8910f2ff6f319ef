/*
 * Fetches the latest notice with a GET that has no query.
 */
#include "core/http/notice_api.h"

void NoticeApi::getNew(HttpService::Completion done)
{
    HttpService::shared().get(QStringLiteral("/notice/new"), {}, std::move(done));
}
