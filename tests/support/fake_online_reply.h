#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>

class QTcpSocket;

// What FakeOnlineService answers to one request.
class FakeOnlineReply
{
public:
    // The service's envelope.
    static FakeOnlineReply ok(const QJsonValue &data = QJsonValue::Undefined);
    static FakeOnlineReply refused(const QString &message);
    static FakeOnlineReply signedOut();
    static FakeOnlineReply envelope(const QJsonObject &envelope);
    // A plain status with no envelope, such as 404 or 500.
    static FakeOnlineReply status(int code);
    static FakeOnlineReply text(const QByteArray &body, const QByteArray &contentType);
    // The connection is cut without an answer.
    static FakeOnlineReply dropped();
    // The handler answers on the socket itself, now or later (a stream).
    static FakeOnlineReply takenOver(std::function<void(QTcpSocket *socket)> answer);

    int statusCode = 200;
    QByteArray body;
    QByteArray contentType;
    bool drop = false;
    std::function<void(QTcpSocket *socket)> takeOver;
};
