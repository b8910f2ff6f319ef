#pragma once

#include "fake_online_accounts.h"
#include "fake_online_ai.h"
#include "fake_online_backups.h"
#include "fake_online_content.h"
#include "fake_online_market.h"
#include "fake_online_reply.h"
#include "fake_online_request.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

// The online service on 127.0.0.1 and a free port, speaking its envelope, with every endpoint
// the client knows and the data behind them in memory. It records each request it sees. A
// test changes what an endpoint answers by routing it anew: the newest route wins.
class FakeOnlineService : public QAbstractHttpServer
{
public:
    using Handler = std::function<FakeOnlineReply(const FakeOnlineRequest &request)>;

    FakeOnlineService();
    ~FakeOnlineService() override;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QUrl baseUrl() const;

    // A "*" segment of the pattern matches any one segment; segments compare decoded.
    void route(const QByteArray &method, const QString &pattern, Handler handler);

    const QList<FakeOnlineRequest> &requests() const { return m_requests; }
    // The requests whose encoded path is path, in the order they came.
    QList<FakeOnlineRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    // While held, requests to the encoded path are answered only by releaseHeld, in order.
    void holdReplies(const QString &path, bool hold);
    qsizetype heldCount() const { return qsizetype(m_held.size()); }
    void releaseHeld();

    FakeOnlineAccounts &accounts() { return *m_accounts; }
    FakeOnlineBackups &backups() { return *m_backups; }
    FakeOnlineMarket &market() { return *m_market; }
    FakeOnlineContent &content() { return *m_content; }
    FakeOnlineAi &ai() { return *m_ai; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route
    {
        QByteArray method;
        QStringList pattern;
        Handler handler;
    };

    struct Held
    {
        QHttpServerResponder responder;
        FakeOnlineReply reply;
    };

    FakeOnlineReply answer(const FakeOnlineRequest &request) const;
    static void send(QHttpServerResponder &responder, const FakeOnlineReply &reply);
    static bool matches(const Route &route, const FakeOnlineRequest &request);

    quint16 m_port = 0;
    QList<Route> m_routes;
    QList<FakeOnlineRequest> m_requests;
    QStringList m_holding;
    std::vector<Held> m_held;
    std::unique_ptr<FakeOnlineAccounts> m_accounts;
    std::unique_ptr<FakeOnlineBackups> m_backups;
    std::unique_ptr<FakeOnlineMarket> m_market;
    std::unique_ptr<FakeOnlineContent> m_content;
    std::unique_ptr<FakeOnlineAi> m_ai;
};
