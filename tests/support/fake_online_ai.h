#pragma once

#include "fake_online_ai_stream.h"

#include <QByteArray>
#include <QList>
#include <QQueue>

#include <memory>
#include <vector>

class FakeOnlineReply;
class FakeOnlineService;

// The assistant's event stream of FakeOnlineService on "POST /ai". Each request takes the next
// queued plan, or the default one when the queue is empty.
class FakeOnlineAi
{
public:
    struct Plan
    {
        enum class Kind { Timed, FailBeforeHeaders, Held, ServerErrorJson, ServerErrorHtml };
        Kind kind = Kind::Timed;
        QList<QByteArray> chunks;
        int intervalMs = 10;
        FakeOnlineAiStream::Ending ending = FakeOnlineAiStream::Ending::Clean;
    };

    // The chunks one per interval, then a clean end.
    static Plan timed(QList<QByteArray> chunks, int intervalMs = 10);
    // As timed, but the connection is cut where the last chunk would come.
    static Plan cutBeforeLast(QList<QByteArray> chunks, int intervalMs = 10);
    // The connection is dropped before a status line is sent.
    static Plan failBeforeHeaders();
    // Headers only: the test feeds and ends it through held().
    static Plan held();
    // Status 500 with the service's JSON envelope, or with an HTML page.
    static Plan serverErrorJson();
    static Plan serverErrorHtml();

    explicit FakeOnlineAi(FakeOnlineService &service);
    ~FakeOnlineAi();

    void enqueue(Plan plan);
    // `failures` requests fail before the headers, then one gets `plan`.
    void failThenServe(int failures, Plan plan);
    void setDefault(Plan plan) { m_default = std::move(plan); }

    // The streams of held plans, in the order their requests came.
    qsizetype heldCount() const { return qsizetype(m_held.size()); }
    FakeOnlineAiStream &held(qsizetype index) { return *m_held.at(size_t(index)); }

private:
    FakeOnlineReply answer();

    QQueue<Plan> m_plans;
    Plan m_default;
    std::vector<std::unique_ptr<FakeOnlineAiStream>> m_timed;
    std::vector<std::unique_ptr<FakeOnlineAiStream>> m_held;
};
