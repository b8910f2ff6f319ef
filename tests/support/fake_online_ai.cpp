/*
 * Answers the assistant's route by script. A test queues plans, and answer() turns one per request
 * into either a finished reply or one whose callback takes over the socket and wraps it in a
 * stream. The streams are kept until this object goes, so a timed one can go on sending after its
 * request was answered.
 */
#include "fake_online_ai.h"

#include "fake_online_reply.h"
#include "fake_online_service.h"


namespace {
const QList<QByteArray> kDefaultAnswer{"data: 你好\n\n", "data: ，世界\n\n"};
// The page contains a "data:" line, so a client that parsed the body as events despite the status
// 500 would take text from it.
const QByteArray kHtmlPage = QByteArrayLiteral("<html>\n<head><title>500 Internal Server Error</title></head>\n"
                                               "<body>\ndata: not an event\n\n</body>\n</html>\n");
}

FakeOnlineAi::Plan FakeOnlineAi::timed(QList<QByteArray> chunks, int intervalMs)
{
    return {Plan::Kind::Timed, std::move(chunks), intervalMs, FakeOnlineAiStream::Ending::Clean};
}

FakeOnlineAi::Plan FakeOnlineAi::cutBeforeLast(QList<QByteArray> chunks, int intervalMs)
{
    return {Plan::Kind::Timed, std::move(chunks), intervalMs, FakeOnlineAiStream::Ending::CutBeforeLast};
}

FakeOnlineAi::Plan FakeOnlineAi::failBeforeHeaders()
{
    return {Plan::Kind::FailBeforeHeaders, {}, 0, FakeOnlineAiStream::Ending::Clean};
}

FakeOnlineAi::Plan FakeOnlineAi::held()
{
    return {Plan::Kind::Held, {}, 0, FakeOnlineAiStream::Ending::Clean};
}

FakeOnlineAi::Plan FakeOnlineAi::serverErrorJson()
{
    return {Plan::Kind::ServerErrorJson, {}, 0, FakeOnlineAiStream::Ending::Clean};
}

FakeOnlineAi::Plan FakeOnlineAi::serverErrorHtml()
{
    return {Plan::Kind::ServerErrorHtml, {}, 0, FakeOnlineAiStream::Ending::Clean};
}

FakeOnlineAi::FakeOnlineAi(FakeOnlineService &service) : m_default(timed(kDefaultAnswer))
{
    service.route("POST", "/ai", [this](const auto &) { return answer(); });
}

FakeOnlineAi::~FakeOnlineAi() = default;

void FakeOnlineAi::enqueue(Plan plan)
{
    m_plans.enqueue(std::move(plan));
}

void FakeOnlineAi::failThenServe(int failures, Plan plan)
{
    // With 2 failures, two requests are dropped and the third gets the plan. Plans queued earlier
    // are still served before these.
    for (int i = 0; i < failures; ++i)
        enqueue(failBeforeHeaders());
    enqueue(std::move(plan));
}

FakeOnlineReply FakeOnlineAi::answer()
{
    // A queued plan serves one request, while the default is copied and never used up.
    const Plan plan = m_plans.isEmpty() ? m_default : m_plans.dequeue();
    switch (plan.kind) {
    case Plan::Kind::FailBeforeHeaders:
        return FakeOnlineReply::dropped();
    case Plan::Kind::ServerErrorJson: {
        FakeOnlineReply reply = FakeOnlineReply::refused(QStringLiteral("服务繁忙"));
        // The reply brings the refusal's body; only the HTTP status is replaced.
        reply.statusCode = 500;
        return reply;
    }
    case Plan::Kind::ServerErrorHtml: {
        FakeOnlineReply reply = FakeOnlineReply::text(kHtmlPage, QByteArrayLiteral("text/html"));
        reply.statusCode = 500;
        return reply;
    }
    case Plan::Kind::Held:
        return FakeOnlineReply::takenOver(
            [this](QTcpSocket *socket) { m_held.push_back(std::make_unique<FakeOnlineAiStream>(socket)); });
    case Plan::Kind::Timed:
        break;
    }
    // The plan is captured by value, so the callback does not depend on this function's local
    // variable.
    return FakeOnlineReply::takenOver([this, plan](QTcpSocket *socket) {
        m_timed.push_back(std::make_unique<FakeOnlineAiStream>(socket));
        m_timed.back()->play(plan.chunks, plan.intervalMs, plan.ending);
    });
}
