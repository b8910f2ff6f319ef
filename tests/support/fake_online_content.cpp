/*
 * Registers the service's fixed endpoints, whose answers come from public fields of this object.
 * The handlers capture `this` and read those fields when a request arrives, so a test can change
 * `notice` or `installers` after construction and the next reply shows it. The object must
 * therefore stay at its address for as long as the routes can be called.
 */
#include "fake_online_content.h"

#include "fake_online_service.h"

#include <QJsonDocument>

namespace {
QJsonObject partner(qint64 id, const QString &name)
{
    return {{"id", id},           {"name", name},  {"description", name + " 的介绍"},
            {"svgBlack", "b.svg"}, {"svgWhite", "w.svg"}, {"url", "https://example.com/" + name},
            {"state", 1},         {"sort", id}};
}

QJsonObject qrcode(qint64 id, const QString &name)
{
    return {{"id", id}, {"name", name}, {"url", "https://example.com/qr/" + QString::number(id)}, {"type", 1},
            {"state", 1}};
}
}

FakeOnlineContent::FakeOnlineContent(FakeOnlineService &service)
    : friends{partner(1, "alpha"), partner(2, "beta")}, groupQrcodes{qrcode(1, "QQ群"), qrcode(2, "微信群")}
{
    service.route("GET", "/notice/new", [this](const auto &) { return FakeOnlineReply::ok(notice); });
    service.route("GET", "/versions/*", [this](const auto &) { return FakeOnlineReply::ok(version); });
    service.route("GET", "/friends", [this](const auto &) { return FakeOnlineReply::ok(friends); });
    service.route("GET", "/groups_qrcode", [this](const auto &) { return FakeOnlineReply::ok(groupQrcodes); });
    service.route("GET", "/download/19", [this](const auto &) {
        ++downloads;
        // Called without an argument, `ok` leaves the `data` key out of the envelope.
        return FakeOnlineReply::ok();
    });
    for (const QByteArray method : {QByteArrayLiteral("GET"), QByteArrayLiteral("HEAD")}) {
        // `method` is copied into the handler because the loop variable is gone when a request
        // comes. The segment matched by `*` arrives decoded, so `installers` is keyed by plain
        // file names.
        service.route(method, "/installers/*", [this, method](const FakeOnlineRequest &request) {
            const QString name = request.segments.value(request.segments.size() - 1);
            if (!installers.contains(name))
                return FakeOnlineReply::status(404);
            return FakeOnlineReply::text(method == "HEAD" ? QByteArray() : installers.value(name),
                                         QByteArrayLiteral("application/octet-stream"));
        });
    }
    service.route("POST", "/ai/command", [this](const auto &) {
        const QString answer = QString::fromUtf8(QJsonDocument(commandAnswer).toJson(QJsonDocument::Compact));
        // The answer is JSON text inside a string, not a nested object, so a client has to cut out
        // the tagged part and parse it again.
        return FakeOnlineReply::ok(QStringLiteral("<结果>%1</结果>").arg(answer));
    });
}
