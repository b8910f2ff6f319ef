#pragma once

#include "core/http/service_url.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <functional>

class QHttpMultiPart;
class QNetworkReply;
class QNetworkRequest;

// Sends requests with the account's token on those that go to the online service, and gives
// up on a connection that is not up within ConnectTimeout::kLimitMs. The caller owns the
// reply it gets.
class HttpClient
{
public:
    // The signed-in account's token, read afresh for each request; empty while signed out.
    using TokenSource = std::function<QString()>;

    HttpClient(ServiceUrl service, TokenSource token);

    const ServiceUrl &service() const { return m_service; }

    QNetworkReply *send(const QByteArray &verb, const QUrl &url, const QByteArray &body = {},
                        const QByteArray &contentType = {});
    QNetworkReply *send(const QByteArray &verb, const QUrl &url, QHttpMultiPart *form);

private:
    QNetworkRequest request(const QUrl &url) const;
    static QNetworkReply *watched(QNetworkReply *reply);

    ServiceUrl m_service;
    TokenSource m_token;
    QNetworkAccessManager m_manager;
};
