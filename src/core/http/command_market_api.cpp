/*
 * Maps each command market action to one request on the shared HttpService. Most replies go to the
 * caller unexamined, so judging success is left to the caller. The category list is the exception:
 * classesOf turns its reply into models or an error, and listCommandMarketClass reports that error
 * itself.
 */
#include "core/http/command_market_api.h"

#include "core/common/toast.h"

#include <QDebug>
#include <QJsonArray>

namespace {
const QString kClassesFailedTitle = QStringLiteral("失败");
const QString kClassesFailedMessage = QStringLiteral("命令分类加载失败，请稍后重试");

Result<QList<CommandMarketClassModel>> classesOf(const std::optional<ApiEnvelope> &reply)
{
    using Classes = Result<QList<CommandMarketClassModel>>;
    if (!reply || !reply->success())
        return Classes::failure(QStringLiteral("The categories were not sent."));
    if (!reply->data().isArray())
        return Classes::failure(QStringLiteral("The categories are not a list."));
    QList<CommandMarketClassModel> classes;
    // One unreadable category rejects the whole list, so callers never get a partial one. An
    // element that is not an object reaches fromJson as an empty object.
    for (const QJsonValue &element : reply->data().toArray()) {
        Result<CommandMarketClassModel> read = CommandMarketClassModel::fromJson(element.toObject());
        if (!read)
            return Classes::failure(read.error());
        classes.append(std::move(read).value());
    }
    return classes;
}

// The id travels in the path alone, so std::nullopt stands in for the JSON body.
void postWithoutBody(const QString &path, const QString &id, HttpService::Completion done)
{
    HttpService::shared().postJson(path + ServiceUrl::segment(id), std::nullopt, std::move(done));
}
}

void CommandMarketApi::pageCommandMarket(const QVariantMap &query, HttpService::Completion done)
{
    HttpService::shared().get(QStringLiteral("/command/page"), query, std::move(done));
}

void CommandMarketApi::listCommandMarketClass(Classes done)
{
    HttpService::shared().get(QStringLiteral("/command-class/list"), {}, [done = std::move(done)](auto reply) {
        Result<QList<CommandMarketClassModel>> classes = classesOf(reply);
        if (classes)
            return done(std::move(classes).value());
        // The exact reason goes to the log, while the user sees one fixed message for every cause.
        qWarning().noquote() << classes.error();
        Toast::show(kClassesFailedTitle, kClassesFailedMessage, Toast::Kind::Error);
        // The caller is answered after a failure too, but with an empty list, which it cannot tell
        // from a service that has no categories.
        done({});
    });
}

void CommandMarketApi::useCommandMarket(const QJsonObject &use, HttpService::Completion done)
{
    HttpService::shared().postJson(QStringLiteral("/command/use"), use, std::move(done));
}

void CommandMarketApi::shareCommandMarket(const QJsonObject &command, HttpService::Completion done)
{
    HttpService::shared().postJson(QStringLiteral("/command"), command, std::move(done));
}

void CommandMarketApi::removeCommandMarket(const QString &syncCommandId, HttpService::Completion done)
{
    postWithoutBody(QStringLiteral("/command/delete/"), syncCommandId, std::move(done));
}

void CommandMarketApi::unUseCommandMarket(const QString &id, HttpService::Completion done)
{
    postWithoutBody(QStringLiteral("/command/unUse/"), id, std::move(done));
}
