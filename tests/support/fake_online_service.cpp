/*
 * Takes each request through the same steps: copy it, record it, find a handler, then send, hold,
 * cut off or hand over the connection. Routes live in one list that is filled by the helper
 * objects during construction and can be added to later by tests. Held replies wait with their
 * responders until `releaseHeld` sends them.
 */
#include "fake_online_service.h"

#include <QHostAddress>
#include <QHttpServerResponder>
#include <QTcpSocket>

#include <algorithm>
#include <utility>

// Helpers call `route` on this object from their constructors, so `m_routes` has to be declared
// before them. `m_accounts` must precede the helpers that are given a reference to it.
FakeOnlineService::FakeOnlineService()
    : m_accounts(std::make_unique<FakeOnlineAccounts>(*this)),
      m_backups(std::make_unique<FakeOnlineBackups>(*this, *m_accounts)),
      m_market(std::make_unique<FakeOnlineMarket>(*this, *m_accounts)),
      m_content(std::make_unique<FakeOnlineContent>(*this)),
      m_ai(std::make_unique<FakeOnlineAi>(*this))
{
    // Port 0 lets the system pick a free one. Listening starts last, when the helpers are in
    // place, and a result of 0 makes `isListening` false.
    m_port = listen(QHostAddress::LocalHost, 0);
}

FakeOnlineService::~FakeOnlineService() = default;

QUrl FakeOnlineService::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void FakeOnlineService::route(const QByteArray &method, const QString &pattern, Handler handler)
{
    m_routes.append({method, pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts), std::move(handler)});
}

QList<FakeOnlineRequest> FakeOnlineService::requestsTo(const QString &path) const
{
    QList<FakeOnlineRequest> seen;
    std::copy_if(m_requests.begin(), m_requests.end(), std::back_inserter(seen),
                 [&](const FakeOnlineRequest &request) { return request.path == path; });
    return seen;
}

bool FakeOnlineService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const FakeOnlineRequest seen = FakeOnlineRequest::from(request);
    // Recorded before it is answered, so dropped, held and unmatched requests also show up in
    // `requests`.
    m_requests.append(seen);
    const FakeOnlineReply reply = answer(seen);
    // Taking over and dropping are settled before a responder is made for the socket, and so
    // neither is affected by `holdReplies`.
    if (reply.takeOver) {
        reply.takeOver(socket);
        return true;
    }
    if (reply.drop) {
        socket->abort();
        return true;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    // The handler has already run, so a held reply carries the data as it was when the request
    // came, not when it is released.
    if (m_holding.contains(seen.path)) {
        m_held.push_back({std::move(responder), reply});
        return true;
    }
    send(responder, reply);
    return true;
}

void FakeOnlineService::holdReplies(const QString &path, bool hold)
{
    // Removing first keeps at most one entry per path, so a single call with false ends the hold
    // however often it was set. Replies already held still wait for `releaseHeld`.
    m_holding.removeAll(path);
    if (hold)
        m_holding.append(path);
}

void FakeOnlineService::releaseHeld()
{
    // The list is emptied before anything is sent, so `heldCount` is 0 from here on and the loop
    // runs over a list nobody else changes.
    std::vector<Held> held = std::move(m_held);
    m_held.clear();
    for (Held &each : held)
        send(each.responder, each.reply);
}

void FakeOnlineService::send(QHttpServerResponder &responder, const FakeOnlineReply &reply)
{
    const auto status = QHttpServerResponder::StatusCode(reply.statusCode);
    // An empty content type marks a reply without a body.
    if (reply.contentType.isEmpty())
        responder.write(status);
    else
        responder.write(reply.body, reply.contentType, status);
}

// Every request finds an answer in handleRequest, a 404 included.
void FakeOnlineService::missingHandler(const QHttpServerRequest &, QTcpSocket *) {}

FakeOnlineReply FakeOnlineService::answer(const FakeOnlineRequest &request) const
{
    // Walks from the newest route to the oldest, which is what lets a test override an endpoint
    // without removing its first route.
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        if (matches(*it, request))
            return it->handler(request);
    }
    return FakeOnlineReply::status(404);
}

bool FakeOnlineService::matches(const Route &route, const FakeOnlineRequest &request)
{
    if (route.method != request.method || route.pattern.size() != request.segments.size())
        return false;
    for (qsizetype i = 0; i < route.pattern.size(); ++i) {
        if (route.pattern[i] != QLatin1String("*") && route.pattern[i] != request.segments[i])
            return false;
    }
    return true;
}
