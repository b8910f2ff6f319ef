#include "core/http/connect_timeout.h"

#include <QNetworkReply>

ConnectTimeout::ConnectTimeout(QNetworkReply *reply) : QObject(reply)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kLimitMs);
    connect(reply, &QNetworkReply::socketStartedConnecting, &m_timer, qOverload<>(&QTimer::start));
    connect(reply, &QNetworkReply::requestSent, &m_timer, &QTimer::stop);
    // A large body may take longer than the limit to be written before requestSent comes;
    // any of it being written means the connection is up.
    connect(reply, &QNetworkReply::uploadProgress, &m_timer, &QTimer::stop);
    connect(&m_timer, &QTimer::timeout, reply, [this, reply] {
        m_expired = true;
        reply->abort();
    });
}

void ConnectTimeout::watch(QNetworkReply *reply)
{
    new ConnectTimeout(reply);
}

bool ConnectTimeout::expired(const QNetworkReply &reply)
{
    const auto *watch = reply.findChild<ConnectTimeout *>(QString(), Qt::FindDirectChildrenOnly);
    return watch && watch->m_expired;
}
