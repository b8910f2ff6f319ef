/*
 * Builds the requests, decides per URL whether the account's token goes along, and starts the
 * connect limit on the reply before the caller sees it. Both ways of sending pass through
 * request() for the header and watched() for the limit; a third one would have to do the same.
 */
#include "core/http/http_client.h"

#include "core/http/connect_timeout.h"

#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace {
const QByteArray kTokenHeader = QByteArrayLiteral("otoken");
}

HttpClient::HttpClient(ServiceUrl service, TokenSource token)
    : m_service(std::move(service)), m_token(std::move(token))
{
}

QNetworkReply *HttpClient::send(const QByteArray &verb, const QUrl &url, const QByteArray &body,
                                const QByteArray &contentType)
{
    QNetworkRequest prepared = request(url);
    if (!contentType.isEmpty())
        prepared.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // A custom verb waits for a body of the Content-Length a HEAD answer names and never has.
    if (verb == "HEAD")
        return watched(m_manager.head(prepared));
    return watched(m_manager.sendCustomRequest(prepared, verb, body));
}

QNetworkReply *HttpClient::send(const QByteArray &verb, const QUrl &url, QHttpMultiPart *form)
{
    QNetworkReply *reply = m_manager.sendCustomRequest(request(url), verb, form);
    // The form is read while it is being sent, so it must live as long as the reply; as the
    // reply's child it is deleted with it.
    form->setParent(reply);
    return watched(reply);
}

QNetworkRequest HttpClient::request(const QUrl &url) const
{
    QNetworkRequest request(url);
    // The token source is not even asked for a URL outside the service; such a request, like one
    // made while signed out, goes out plain.
    const QString token = m_service.contains(url) ? m_token() : QString();
    if (token.isEmpty())
        return request;
    request.setRawHeader(kTokenHeader, token.toUtf8());
    // A followed redirect keeps the request's headers, token included, whatever host it names.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

QNetworkReply *HttpClient::watched(QNetworkReply *reply)
{
    ConnectTimeout::watch(reply);
    return reply;
}
