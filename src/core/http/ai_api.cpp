/*
 * Turns a question into a JSON POST whose reply is read as an event stream. The constructor fixes
 * the address once, and each ask builds its own request and its own AiStream, which share only the
 * network manager.
 */
#include "core/http/ai_api.h"

#include "core/http/ai_stream.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>

namespace {
const QByteArray kAccept = QByteArrayLiteral("text/event-stream");
const QByteArray kNoCache = QByteArrayLiteral("no-cache");
const QByteArray kJsonUtf8 = QByteArrayLiteral("application/json; charset=utf-8");

QUrl streamUrl(QUrl base)
{
    QString path = base.path();
    // A base path of "/api/" gives "/api/ai", not "/api//ai".
    while (path.endsWith(u'/'))
        path.chop(1);
    base.setPath(path + AiApi::kPath);
    return base;
}
}

AiApi::AiApi(QUrl baseUrl, AiRetryDelay retryDelay, QObject *parent)
    : QObject(parent), m_url(streamUrl(std::move(baseUrl))), m_retryDelay(retryDelay)
{
}

AiStream *AiApi::ask(const QString &question)
{
    QNetworkRequest request(m_url);
    request.setRawHeader("Accept", kAccept);
    request.setRawHeader("Cache-Control", kNoCache);
    request.setHeader(QNetworkRequest::ContentTypeHeader, kJsonUtf8);
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("question"), question}}).toJson(QJsonDocument::Compact);
    auto *stream = new AiStream(m_manager, request, body, m_retryDelay, this);
    // The stream is deleted once control is back in the event loop after `ended`, so callers must
    // not keep the pointer beyond that signal.
    connect(stream, &AiStream::ended, stream, &QObject::deleteLater);
    stream->start();
    return stream;
}
