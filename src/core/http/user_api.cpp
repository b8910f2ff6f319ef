/*
 * Maps each account action to one request on the shared HttpService and returns at once; the
 * outcome arrives in done. Reads are GETs, login is a multipart form, and registration and changes
 * are JSON posts. Nothing is checked or stored here, so missing fields reach the service as they
 * are.
 */
#include "core/http/user_api.h"


// Only delivers the reply; keeping the account and its token is up to done.
void UserApi::login(const QVariantMap &form, HttpService::Completion done)
{
    HttpService::shared().postForm(QStringLiteral("/user/login"), form, std::move(done));
}

void UserApi::registerAccount(const QJsonObject &account, HttpService::Completion done)
{
    HttpService::shared().postJson(QStringLiteral("/user/register/ovrant"), account, std::move(done));
}

void UserApi::sendEmailCode(const QVariantMap &query, HttpService::Completion done)
{
    HttpService::shared().get(QStringLiteral("/user/email-code"), query, std::move(done));
}

void UserApi::updateEmail(const QJsonObject &change, HttpService::Completion done)
{
    HttpService::shared().postJson(QStringLiteral("/user/update-email"), change, std::move(done));
}

void UserApi::updatePwd(const QJsonObject &change, HttpService::Completion done)
{
    HttpService::shared().postJson(QStringLiteral("/user/update-pwd"), change, std::move(done));
}

// HttpService also uses this to answer the user logic's request for the account, which expects the
// decoded data to be an object.
void UserApi::getUserInfo(HttpService::Completion done)
{
    HttpService::shared().get(QStringLiteral("/user"), {}, std::move(done));
}

// Lists under the same "/synV2" path below which SyncApi removes a single backup.
void UserApi::getClouds(HttpService::Completion done)
{
    HttpService::shared().get(QStringLiteral("/synV2"), {}, std::move(done));
}

void UserApi::getFriendsLogo(HttpService::Completion done)
{
    HttpService::shared().get(QStringLiteral("/friends"), {}, std::move(done));
}

void UserApi::getGroupQrcode(HttpService::Completion done)
{
    HttpService::shared().get(QStringLiteral("/groups_qrcode"), {}, std::move(done));
}
