/*
 * Drives the assistant's chat against a fake service and checks both the messages shown and the
 * requests that arrived. A test usually queues reply plans, sends a question and then waits with
 * eventually(), since answers come in through the event loop. The list starts with the welcome
 * message at index 0, so the first question is at 1 with its answer at 2, and the second at 3 with
 * its answer at 4.
 */
#include "core/http/ai_api.h"
#include "core/http/ai_stream.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/home/app_online_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using online_test::eventually;
using online_test::OnlineFixture;

// The pause doubles up to the cap, so with these values the retries wait 50, 100, 200 and again
// 200 ms.
constexpr int kRetryMs = 50;
constexpr int kRetryCapMs = 200;

// The assistant against the fake service, with a signed-in account whose token must stay home
// and retries that come after milliseconds instead of seconds.
class AiChatTest : public AppOnlineFixture
{
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        signIn();
        logic = std::make_unique<AiLogic>(m_fake.baseUrl(), AiRetryDelay(kRetryMs, kRetryCapMs));
    }

    void TearDown() override
    {
        // The assistant goes before the base cleans up, so none of its streams is still at work by
        // then.
        logic.reset();
        OnlineFixture::TearDown();
    }

    const QList<AiMessage> &messages() { return logic->state().messages.value(); }
    // Reads the live list on each call, so a wait sees the text grow. The index must already
    // exist, which holds once sendMessage() has returned.
    QString answer(qsizetype index) { return messages().at(index).message; }
    qsizetype aiRequests() { return m_fake.requestsTo(QStringLiteral("/ai")).size(); }

    std::unique_ptr<AiLogic> logic;
};

TEST_F(AiChatTest, AQuestionStreamsItsAnswerIntoANewMessageWithoutTheToken)
{
    EXPECT_EQ(messages(), (QList<AiMessage>{{"ai", AiState::kWelcome.toString()}}));
    EXPECT_FALSE(logic->state().visible.value());
    // The first cut falls inside a line, so the pieces must be joined before parsing. Two data
    // lines of one event are joined by a line break, the keep-alive comment adds nothing, and the
    // space after "data:" is kept, which is why the expected answer begins with one.
    m_fake.ai().enqueue(FakeOnlineAi::timed({"data: 第一", "段\ndata:第二行\n\n", ": keep-alive\n\n", "data: 完\n\n"}));
    logic->sendMessage(QStringLiteral("如何查看端口？"));

    // Checked without waiting: the question and the empty bubble for its answer are added inside
    // sendMessage() itself.
    EXPECT_EQ(messages().size(), 3);
    EXPECT_EQ(messages().at(1), (AiMessage{"user", "如何查看端口？"}));
    EXPECT_EQ(messages().at(2), (AiMessage{"ai", ""}));
    EXPECT_TRUE(logic->state().visible.value());
    ASSERT_TRUE(eventually([&] { return answer(2) == QStringLiteral(" 第一段\n第二行 完"); })) << answer(2).toStdString();

    const FakeOnlineRequest request = m_fake.requestsTo(QStringLiteral("/ai")).first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_FALSE(request.header("otoken"));
    EXPECT_EQ(request.header("Accept"), "text/event-stream");
    EXPECT_EQ(request.header("Cache-Control"), "no-cache");
    EXPECT_EQ(request.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(request.json(), (QJsonObject{{"question", QStringLiteral("如何查看端口？")}}));
}

TEST_F(AiChatTest, TwoQuestionsStreamingAtOnceKeepToTheirOwnBubbles)
{
    m_fake.ai().enqueue(FakeOnlineAi::held());
    m_fake.ai().enqueue(FakeOnlineAi::held());
    logic->sendMessage(QStringLiteral("one"));
    // The second question waits until the first is held; otherwise the two could arrive in either
    // order and held(0) might belong to "two".
    ASSERT_TRUE(eventually([&] { return m_fake.ai().heldCount() == 1; }));
    logic->sendMessage(QStringLiteral("two"));
    ASSERT_TRUE(eventually([&] { return m_fake.ai().heldCount() == 2; }));
    FakeOnlineAiStream &first = m_fake.ai().held(0);
    FakeOnlineAiStream &second = m_fake.ai().held(1);
    first.send("data:A1\n\n");
    second.send("data:B1\n\n");
    ASSERT_TRUE(eventually([&] { return answer(2) == "A1" && answer(4) == "B1"; }));
    // The first stream ends while the second is still open, which must not disturb the second
    // one's bubble.
    first.send("data:A2\n\n");
    first.end();
    second.send("data:B2\n\n");
    second.end();
    EXPECT_TRUE(eventually([&] { return answer(2) == "A1A2" && answer(4) == "B1B2"; }))
        << answer(2).toStdString() << " / " << answer(4).toStdString();
}

TEST_F(AiChatTest, ACutStreamIsSentAgainAndTheNewReplyReplacesThePartialAnswer)
{
    m_fake.ai().enqueue(FakeOnlineAi::cutBeforeLast({"data:半个\n\n", "data:never\n\n"}));
    m_fake.ai().enqueue(FakeOnlineAi::timed({"data:完整\n\n", "data:答案\n\n"}));
    logic->sendMessage(QStringLiteral("q"));
    // The partial text must be seen first. It shows that the bubble fills as pieces arrive, and
    // that the second reply then replaces that text instead of being added to it.
    ASSERT_TRUE(eventually([&] { return answer(2) == QStringLiteral("半个"); }));
    ASSERT_TRUE(eventually([&] { return answer(2) == QStringLiteral("完整答案"); })) << answer(2).toStdString();
    EXPECT_EQ(aiRequests(), 2);
}

TEST_F(AiChatTest, RefusedConnectionsAreRetriedUntilOneServes)
{
    m_fake.ai().failThenServe(3, FakeOnlineAi::timed({"data:终于\n\n"}));
    logic->sendMessage(QStringLiteral("q"));
    ASSERT_TRUE(eventually([&] { return answer(2) == QStringLiteral("终于"); }));
    // Three failed attempts and the one that serves make four.
    EXPECT_EQ(aiRequests(), 4);
}

TEST_F(AiChatTest, AnAnswerThatCannotBeFetchedSaysSoInItsBubble)
{
    const struct
    {
        const char *what;
        FakeOnlineAi::Plan plan;
        // The fewest requests expected: an error status is final after one, while a dropped
        // connection is tried once and then kMaxRetries times more.
        qsizetype requests;
    } cases[] = {
        {"refused", FakeOnlineAi::serverErrorJson(), 1},
        {"out of reach after the retries", FakeOnlineAi::failBeforeHeaders(), 1 + AiStream::kMaxRetries},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_fake.clearRequests();
        // A default plan answers however many requests come, where a queue would need their exact
        // number.
        m_fake.ai().setDefault(c.plan);
        logic->sendMessage(QStringLiteral("q"));
        // Both cases share one assistant, so the bubble is at 2 in the first and at 4 in the
        // second.
        const qsizetype bubble = messages().size() - 1;
        ASSERT_TRUE(eventually([&] { return !answer(bubble).isEmpty(); }));
        EXPECT_EQ(answer(bubble), AiLogic::kNoAnswer);
        // Qt itself may send a request once more when the connection drops before any answer.
        EXPECT_GE(aiRequests(), c.requests);
        EXPECT_LE(aiRequests(), 2 * c.requests);
    }
}

TEST_F(AiChatTest, AnErrorStatusEndsTheStreamWithoutRetriesOrItsBodyAsAnswer)
{
    AiApi api(m_fake.baseUrl(), AiRetryDelay(kRetryMs, kRetryCapMs));
    for (const FakeOnlineAi::Plan &plan : {FakeOnlineAi::serverErrorJson(), FakeOnlineAi::serverErrorHtml()}) {
        m_fake.clearRequests();
        m_fake.ai().enqueue(plan);
        AiStream *stream = api.ask(QStringLiteral("q"));
        // The spies are attached before the event loop runs again, so they are in place when the
        // reply is handled.
        QSignalSpy events(stream, &AiStream::eventReceived);
        QSignalSpy ended(stream, &AiStream::ended);
        ASSERT_TRUE(eventually([&] { return ended.size() == 1; }));
        EXPECT_EQ(events.size(), 0);
        EXPECT_EQ(aiRequests(), 1);
    }
}

// A client holds at most six connections to one server; streams must not take the requests'.
TEST_F(AiChatTest, OpenStreamsLeaveTheServiceRequestsTheirConnections)
{
    constexpr int kOpen = 6;
    for (int i = 0; i < kOpen; ++i) {
        m_fake.ai().enqueue(FakeOnlineAi::held());
        logic->sendMessage(QStringLiteral("q%1").arg(i));
    }
    // With all six held open, a notice request that shared their connections would find none free
    // and have to wait.
    ASSERT_TRUE(eventually([&] { return m_fake.ai().heldCount() == kOpen; }));
    const Reply notice = await([&](auto done) { service().get(QStringLiteral("/notice/new"), {}, done); });
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->success());
}

TEST_F(AiChatTest, AStreamStillOpenWhenTheAssistantGoesAwayIsDroppedWithIt)
{
    m_fake.ai().enqueue(FakeOnlineAi::held());
    logic->sendMessage(QStringLiteral("q"));
    ASSERT_TRUE(eventually([&] { return m_fake.ai().heldCount() == 1; }));
    logic.reset();
    // This piece is sent for an assistant that no longer exists: it must do no harm, and the
    // service must see the connection closed.
    m_fake.ai().held(0).send("data:late\n\n");
    EXPECT_TRUE(eventually([&] { return !m_fake.ai().held(0).isOpen(); }));
}

TEST(AiRetryDelayTest, GrowsFromTheFirstPauseToTheCapAndStartsOverOnReset)
{
    AiRetryDelay delay;
    QList<int> pauses;
    for (int i = 0; i < 6; ++i)
        pauses.append(delay.next());
    // The pause doubles from 5 to 40 seconds; the next step would be 80, so it is cut to the cap
    // of 60 and stays there.
    EXPECT_EQ(pauses, (QList<int>{5000, 10000, 20000, 40000, 60000, 60000}));
    delay.reset();
    EXPECT_EQ(delay.next(), 5000);
}

} // namespace
