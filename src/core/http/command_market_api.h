#pragma once

#include "core/http/http_service.h"
#include "core/model/command_market_class_model.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// The endpoints of the shared command library.
class CommandMarketApi
{
public:
    using Classes = std::function<void(QList<CommandMarketClassModel> classes)>;

    // Query current, size, share, keyword, classId; data.records and data.total.
    static void pageCommandMarket(const QVariantMap &query, HttpService::Completion done);
    // The categories; on no reply, a refused one or one that cannot be read, an error toast
    // and the empty list.
    static void listCommandMarketClass(Classes done);
    // commandId, syncCommandId.
    static void useCommandMarket(const QJsonObject &use, HttpService::Completion done);
    // title, content, share, classId, syncCommandId.
    static void shareCommandMarket(const QJsonObject &command, HttpService::Completion done);
    static void removeCommandMarket(const QString &syncCommandId, HttpService::Completion done);
    static void unUseCommandMarket(const QString &id, HttpService::Completion done);
};
