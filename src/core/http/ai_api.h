#pragma once

#include "core/logic/ai/ai_retry_delay.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

class AiStream;

// Asks the online service's assistant, on a network manager of its own: streams that stay open
// for minutes never hold up the connections of the other requests to the service. The requests
// carry no account token.
class AiApi : public QObject
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kPath{"/ai"};

    explicit AiApi(QUrl baseUrl, AiRetryDelay retryDelay = AiRetryDelay(), QObject *parent = nullptr);

    // The stream is started and belongs to this object; it lives until this object goes.
    AiStream *ask(const QString &question);

private:
    QUrl m_url;
    AiRetryDelay m_retryDelay;
    QNetworkAccessManager m_manager;
};
