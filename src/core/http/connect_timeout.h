#pragma once

#include <QObject>
#include <QTimer>

class QNetworkReply;

// Aborts a reply whose connection is not up within the limit. QNetworkAccessManager has no
// connect time-out of its own, and its transfer time-out would also cut off a slow reply.
class ConnectTimeout : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLimitMs = 5000;

    // The watch lives as long as the reply. A reply on a reused connection never starts
    // connecting and so is never limited.
    static void watch(QNetworkReply *reply);
    static bool expired(const QNetworkReply &reply);

private:
    explicit ConnectTimeout(QNetworkReply *reply);

    QTimer m_timer;
    bool m_expired = false;
};
