/*
 * Builds the different kinds of answer as plain values for the service to send. The JSON answers
 * all pass through `envelope` and `text`, while the others set just the field that makes the
 * service act differently.
 */
#include "fake_online_reply.h"

#include <QJsonDocument>

namespace {
const QByteArray kJsonType = QByteArrayLiteral("application/json");

QJsonObject envelopeOf(bool success, const QString &code, const QString &message)
{
    return {{"success", success}, {"code", code}, {"message", message}};
}
}

FakeOnlineReply FakeOnlineReply::ok(const QJsonValue &data)
{
    QJsonObject body = envelopeOf(true, QStringLiteral("200"), QString());
    // Undefined and null differ here: undefined leaves `data` out, while null is sent as
    // `"data":null`.
    if (!data.isUndefined())
        body.insert(QStringLiteral("data"), data);
    return envelope(body);
}

FakeOnlineReply FakeOnlineReply::refused(const QString &message)
{
    // The refusal is only in the envelope, where `code` is a string; the HTTP status stays at its
    // default of 200. `signedOut` works the same way.
    return envelope(envelopeOf(false, QStringLiteral("400"), message));
}

FakeOnlineReply FakeOnlineReply::signedOut()
{
    return envelope(envelopeOf(false, QStringLiteral("401"), QStringLiteral("not signed in")));
}

FakeOnlineReply FakeOnlineReply::envelope(const QJsonObject &envelope)
{
    return text(QJsonDocument(envelope).toJson(QJsonDocument::Compact), kJsonType);
}

FakeOnlineReply FakeOnlineReply::status(int code)
{
    FakeOnlineReply reply;
    // `contentType` stays empty, which tells the service's `send` to write the status without a
    // body.
    reply.statusCode = code;
    return reply;
}

FakeOnlineReply FakeOnlineReply::text(const QByteArray &body, const QByteArray &contentType)
{
    FakeOnlineReply reply;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

FakeOnlineReply FakeOnlineReply::dropped()
{
    FakeOnlineReply reply;
    reply.drop = true;
    return reply;
}

FakeOnlineReply FakeOnlineReply::takenOver(std::function<void(QTcpSocket *socket)> answer)
{
    FakeOnlineReply reply;
    reply.takeOver = std::move(answer);
    return reply;
}
