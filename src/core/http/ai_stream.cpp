/*
 * Runs one POST after another until a reply ends without error or the stream gives up. Each send
 * creates a reply whose signals drive checkStatus, read and finish, and finish alone decides
 * between ending and starting the retry timer, which leads back to send. The request and body are
 * kept as members so that they can be posted again unchanged.
 */
#include "core/http/ai_stream.h"

#include "core/http/connect_timeout.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <utility>

AiStream::AiStream(QNetworkAccessManager &manager, QNetworkRequest request, QByteArray body, AiRetryDelay delay,
                   QObject *parent)
    : QObject(parent), m_manager(manager), m_request(std::move(request)), m_body(std::move(body)), m_delay(delay)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        emit retrying();
        send();
    });
}

void AiStream::start()
{
    send();
}

void AiStream::send()
{
    // A fresh reader drops any half-received event of the broken reply, which must not run into
    // the next one.
    m_reader = EventStreamReader();
    m_refused = false;
    QNetworkReply *reply = m_manager.post(m_request, m_body);
    reply->setParent(this);
    ConnectTimeout::watch(reply);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &AiStream::checkStatus);
    connect(reply, &QNetworkReply::readyRead, this, &AiStream::read);
    connect(reply, &QNetworkReply::finished, this, &AiStream::finish);
}

void AiStream::checkStatus()
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Once refused, later metadata signals of the same reply neither log nor schedule another
    // abort.
    if (m_refused || !status.isValid() || status.toInt() < 400)
        return;
    qWarning().noquote() << QStringLiteral("The assistant answered with status %1; not asking again.").arg(status.toInt());
    m_refused = true;
    // Not from inside the reply's own signal.
    QTimer::singleShot(0, m_reply, [reply = m_reply] {
        if (reply->isRunning())
            reply->abort();
    });
}

void AiStream::read()
{
    if (m_refused)
        return;
    const QStringList events = m_reader.feed(m_reply->readAll());
    // Data proves the connection worked, so the pause and the failure count start over.
    if (!events.isEmpty()) {
        m_delay.reset();
        m_failures = 0;
    }
    for (const QString &data : events)
        emit eventReceived(data);
}

void AiStream::finish()
{
    m_reply->deleteLater();
    // Delivers bytes still buffered in the reply before `ended` is sent.
    read();
    if (m_reply->error() == QNetworkReply::NoError)
        return emit ended();
    // Failures one to three in a row are retried and the fourth gives up, so at most four requests
    // go unanswered.
    if (m_refused || ++m_failures > kMaxRetries) {
        qWarning().noquote() << QStringLiteral("The assistant stream failed (%1); giving up.").arg(m_reply->errorString());
        emit failed();
        return emit ended();
    }
    const int pause = m_delay.next();
    qWarning().noquote() << QStringLiteral("The assistant stream failed (%1); sending it again in %2 ms.")
                                .arg(m_reply->errorString())
                                .arg(pause);
    m_retry.start(pause);
}
