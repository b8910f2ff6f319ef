#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <optional>

class QHttpServerRequest;

// One request as FakeOnlineService saw it, kept for the test to look at.
class FakeOnlineRequest
{
public:
    static FakeOnlineRequest from(const QHttpServerRequest &request);

    QByteArray method;      // "GET", "POST", ...
    QString path;           // percent-encoded as sent, without the query
    QStringList segments;   // the path's segments, each decoded on its own
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Header names compare without case.
    std::optional<QByteArray> header(const QByteArray &name) const;
    QString queryValue(const QString &key) const;
    QJsonObject json() const;
    // The text fields of a multipart form body.
    QMap<QString, QString> form() const;
};
