#pragma once

#include "core/http/http_service.h"

#include <QJsonObject>
#include <QVariantMap>

// The account endpoints of the online service, sent through the shared HttpService.
class UserApi
{
public:
    // Form fields name, pwd.
    static void login(const QVariantMap &form, HttpService::Completion done);
    // name, pwd, email, emailCode.
    static void registerAccount(const QJsonObject &account, HttpService::Completion done);
    // Query email.
    static void sendEmailCode(const QVariantMap &query, HttpService::Completion done);
    // email, code, newEmail, newCode.
    static void updateEmail(const QJsonObject &change, HttpService::Completion done);
    // password, email, code.
    static void updatePwd(const QJsonObject &change, HttpService::Completion done);
    static void getUserInfo(HttpService::Completion done);
    static void getClouds(HttpService::Completion done);
    static void getFriendsLogo(HttpService::Completion done);
    static void getGroupQrcode(HttpService::Completion done);
};
