/*
 * Puts the number into the path as decimal text, so 12 asks for "/versions/12".
 */
#include "core/http/config_api.h"

void ConfigApi::getNewVersion(int n, HttpService::Completion done)
{
    HttpService::shared().get(QStringLiteral("/versions/") + QString::number(n), {}, std::move(done));
}
