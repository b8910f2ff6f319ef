#pragma once

#include "core/logic/ai/ai_retry_delay.h"
#include "core/logic/ai/event_stream_reader.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

// One question's event stream. A request that cannot be sent or connected, or a reply that breaks
// off, is sent again after a pause that grows with each failure in a row, up to kMaxRetries in a
// row. A reply with an error status ends the stream: a missing or failing service is not asked
// again and again.
class AiStream : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxRetries = 3;

    AiStream(QNetworkAccessManager &manager, QNetworkRequest request, QByteArray body, AiRetryDelay delay,
             QObject *parent = nullptr);

    void start();

signals:
    void eventReceived(const QString &data);
    // The request is sent again: what the next reply brings replaces what came before.
    void retrying();
    // No more events will come.
    void ended();
    // The answer could not be fetched: refused, or out of reach after the retries. Comes just
    // before `ended`.
    void failed();

private:
    void send();
    void read();
    void checkStatus();
    void finish();

    QNetworkAccessManager &m_manager;
    QNetworkRequest m_request;
    QByteArray m_body;
    AiRetryDelay m_delay;
    QPointer<QNetworkReply> m_reply;
    EventStreamReader m_reader;
    QTimer m_retry;
    bool m_refused = false;
    int m_failures = 0;
};
