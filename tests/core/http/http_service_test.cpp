/*
 * Tests HttpService through real requests to the fake service: how it encodes them, how it decodes
 * the envelope, and what it does when a reply fails or says the user is signed out. Journal
 * records which callbacks ran and in what order, and await() yields the final reply, or nothing
 * after a failure. Signing in goes through the shared UserServiceLogic, whose state decides
 * whether a request carries a token and is cleared by a sign-out reply. The last test uses a bare
 * TCP listener in place of the fake to reach the connection time limit.
 */
#include "online_fixture.h"

#include "core/common/locator.h"
#include "core/http/connect_timeout.h"
#include "core/logic/user/user_service_logic.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

using namespace online_test;

namespace {

// What each callback of a request saw, in order.
struct Journal
{
    // The returned callbacks hold a pointer to this journal, so it must live until the request has
    // completed. The tests see to that by awaiting the request in the same scope.
    RequestCallbacks callbacks(std::function<Status(const ApiEnvelope &)> onSuccess = {})
    {
        return {
            [this, onSuccess](const ApiEnvelope &reply) {
                // Noted before the handler runs, so a handler that fails leaves both "success" and
                // "error" in the journal.
                entries << QStringLiteral("success");
                return onSuccess ? onSuccess(reply) : Status();
            },
            [this](const QString &error) { entries << QStringLiteral("error: ") + error; },
            [this] { entries << QStringLiteral("done"); },
        };
    }
    QStringList entries;
};

class HttpServiceTest : public OnlineFixture
{
protected:
    // Sends a GET without a query and waits for its end, recording the callbacks in the given
    // journal.
    Reply getWith(const QString &path, Journal &journal, std::function<Status(const ApiEnvelope &)> onSuccess = {})
    {
        return await([&](auto done) { service().get(path, {}, done, journal.callbacks(onSuccess)); });
    }
    // Null when nobody is signed in, which lets the tests use it directly as a condition.
    std::shared_ptr<UserModel> signedInUser() { return Locator::get<UserServiceLogic>().state.user.value(); }
};

TEST_F(HttpServiceTest, SendsEachKindOfRequestAndDecodesTheEnvelope)
{
    signIn();
    Journal journal;
    // Space, ampersand, equals sign and plus all have a meaning of their own in a query, and the
    // accented letter needs UTF-8. The value survives only if each of them is escaped.
    const QVariantMap query{{"keyword", "a b&c=d+é"}, {"current", 2}};
    const Reply notice = await([&](auto done) { service().get("/notice/new", query, done, journal.callbacks()); });
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->success());
    EXPECT_EQ(notice->data().toObject(), m_fake.content().notice);
    EXPECT_EQ(journal.entries, QStringList({"success", "done"}));
    // A copy, as later requests change what last() refers to.
    const FakeOnlineRequest got = m_fake.requests().last();
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.queryValue("keyword"), "a b&c=d+é");
    EXPECT_EQ(got.queryValue("current"), "2");

    const QJsonObject body{{"password", "p"}, {"email", "e@x"}, {"code", "1"}};
    ASSERT_TRUE(await([&](auto done) { service().postJson("/user/update-pwd", body, done); }));
    EXPECT_EQ(m_fake.requests().last().method, "POST");
    EXPECT_EQ(m_fake.requests().last().header("Content-Type"), "application/json");
    EXPECT_EQ(m_fake.requests().last().json(), body);

    // No body at all is something other than an empty JSON object, which would arrive as two
    // braces.
    ASSERT_TRUE(await([&](auto done) { service().postJson("/command/unUse/1", std::nullopt, done); }));
    EXPECT_TRUE(m_fake.requests().last().body.isEmpty());

    // The fake must know this account, or the login would be refused and have no data to check.
    m_fake.accounts().add("bob", "pw", "bob@x");
    const Reply login = await([&](auto done) { service().postForm("/user/login", {{"name", "bob"}, {"pwd", "pw"}}, done); });
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->success()) << login->message().toStdString();
    EXPECT_EQ(login->data()["name"], "bob");
    const QMap<QString, QString> form = m_fake.requests().last().form();
    EXPECT_EQ(form, (QMap<QString, QString>{{"name", "bob"}, {"pwd", "pw"}}));
}

TEST_F(HttpServiceTest, AFailedRequestCompletesWithNothingAndSkipsTheReplyHandler)
{
    signIn();
    // An HTTP error that carries a sign-out envelope. The status has to win: the request fails,
    // but the user stays signed in and sees no toast, as the checks after the loop confirm.
    FakeOnlineReply serverError = FakeOnlineReply::signedOut();
    serverError.statusCode = 500;
    const struct
    {
        const char *name;
        FakeOnlineReply reply;
    } cases[] = {
        {"status 500 carrying code 401", serverError},
        {"status 404", FakeOnlineReply::status(404)},
        {"dropped connection", FakeOnlineReply::dropped()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_fake.route("GET", "/friends", [&](const auto &) { return c.reply; });
        Journal journal;
        EXPECT_FALSE(getWith("/friends", journal));
        // Exactly two entries, so the success callback was not run and the closing one ran once.
        ASSERT_EQ(journal.entries.size(), 2) << journal.entries.join(" | ").toStdString();
        EXPECT_TRUE(journal.entries[0].startsWith("error: "));
        EXPECT_EQ(journal.entries[1], "done");
    }
    EXPECT_TRUE(m_toasts.isEmpty());
    EXPECT_TRUE(signedInUser());
}

// A reply that arrives intact can still fail in the caller's handler. The error callback then
// follows the success one, "done" still comes last, and the caller receives nothing.
TEST_F(HttpServiceTest, AFailingOnSuccessTurnsTheReplyIntoAFailure)
{
    Journal journal;
    const Reply reply = getWith("/friends", journal, [](const ApiEnvelope &) { return Status::failure("unreadable"); });
    EXPECT_FALSE(reply);
    EXPECT_EQ(journal.entries, QStringList({"success", "error: unreadable", "done"}));
}

TEST_F(HttpServiceTest, ACode401SignsOutAndSaysWhy)
{
    int announced = 0;
    QObject::connect(&service(), &HttpService::signedOut, [&announced] { ++announced; });
    // The first round leaves the account signed out, which is the starting point the second round
    // needs. The order therefore matters, and toast and signal are expected in both.
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        if (signedIn)
            signIn();
        m_toasts.clear();
        announced = 0;
        m_fake.route("GET", "/notice/new", [](const auto &) { return FakeOnlineReply::signedOut(); });

        Journal journal;
        EXPECT_FALSE(getWith("/notice/new", journal));
        EXPECT_EQ(journal.entries.size(), 2);
        ASSERT_EQ(m_toasts.size(), 1);
        EXPECT_EQ(m_toasts[0].title, "操作失败");
        EXPECT_EQ(m_toasts[0].message, "未登录，请先进行登录");
        EXPECT_EQ(m_toasts[0].kind, Toast::Kind::Error);
        EXPECT_FALSE(signedInUser());
        // The account must be gone from storage as well as from memory, or it would be back at the
        // next start.
        EXPECT_FALSE(hasStoredUser());
        EXPECT_EQ(announced, 1);
    }
}

// Both instances work on the same UserServiceLogic, so a sign-in made for one serves the other.
// The signal belongs to the instance, and the counter listens only to the second.
TEST_F(HttpServiceTest, ASecondInstanceSendsForTheSameAccountAndAnnouncesItsSignOut)
{
    UserServiceLogic &users = Locator::get<UserServiceLogic>();
    const QString token = signIn()["token"].toString();
    HttpService second(users, m_fake.baseUrl());
    int announced = 0;
    QObject::connect(&second, &HttpService::signedOut, [&announced] { ++announced; });

    await([&](auto done) { second.get("/friends", {}, done); });
    EXPECT_EQ(m_fake.requests().last().header("otoken"), token.toUtf8());
    m_fake.route("GET", "/friends", [](const auto &) { return FakeOnlineReply::signedOut(); });
    await([&](auto done) { second.get("/friends", {}, done); });
    EXPECT_EQ(announced, 1);
    // The reply to the second instance ends the session in the shared account state, and so for
    // the first one too.
    EXPECT_FALSE(users.isLogin());
}

TEST_F(HttpServiceTest, TheUserRepositoryRefreshesTheAccountThroughTheService)
{
    signIn();
    // The reply differs from the signed-in account in its email, so the new address can only have
    // come from this request.
    m_fake.route("GET", "/user", [](const auto &) {
        return FakeOnlineReply::ok(QJsonObject{{"id", "1001"}, {"name", "alice"}, {"email", "new@example.com"},
                                               {"token", "t2"}, {"status", 0}});
    });
    // An empty optional means that fetchUser() never called back, so both that and the status are
    // checked.
    const std::optional<Status> fetched =
        waitFor<Status>([](auto done) { Locator::get<UserServiceLogic>().fetchUser(done); });
    ASSERT_TRUE(fetched && fetched->ok());
    EXPECT_EQ(signedInUser()->email, "new@example.com");
}

// The code is the number 401 here and not the string. Such an envelope is delivered like any other
// reply, even with success false, and the account is kept.
TEST_F(HttpServiceTest, OnlyTheText401SignsOut)
{
    signIn();
    m_fake.route("GET", "/friends", [](const auto &) {
        return FakeOnlineReply::envelope({{"success", false}, {"code", 401}, {"message", "m"}});
    });
    Journal journal;
    const Reply reply = getWith("/friends", journal);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code(), QJsonValue(401));
    EXPECT_EQ(journal.entries, QStringList({"success", "done"}));
    EXPECT_TRUE(m_toasts.isEmpty());
    EXPECT_TRUE(signedInUser());
}

// The token may go only to addresses below the client's base URL. Each case names the server that
// receives the request, so the header is read where it would really arrive.
TEST_F(HttpServiceTest, TheTokenGoesOnlyUnderTheBaseUrl)
{
    const QString token = signIn()["token"].toString();
    FakeOnlineService elsewhere;
    const QString base = m_fake.baseUrl().toString();
    // A base with a path of its own, needed to show that the path counts and not just host and
    // port.
    HttpService underPath(Locator::get<UserServiceLogic>(), QUrl(base + "/api"));
    // The localhost case reaches the same server under another host name and gets no token.
    // "/apifriends" starts with the same letters as "/api" but is not below it, so the comparison
    // has to respect the segment boundary.
    const struct
    {
        HttpService *client;
        QString url;
        FakeOnlineService *server;
        bool carriesToken;
    } cases[] = {
        {&service(), "/friends", &m_fake, true},
        {&service(), base + "/friends", &m_fake, true},
        {&service(), QStringLiteral("http://localhost:%1/friends").arg(m_fake.port()), &m_fake, false},
        {&service(), elsewhere.baseUrl().toString() + "/friends", &elsewhere, false},
        {&underPath, "/friends", &m_fake, true},
        {&underPath, base + "/api/friends", &m_fake, true},
        {&underPath, base + "/apifriends", &m_fake, false},
        {&underPath, base + "/friends", &m_fake, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        c.server->clearRequests();
        // The reply is ignored, since some of these paths need not exist at the fake. Only the
        // request that arrived matters.
        await([&](auto done) { c.client->get(c.url, {}, done); });
        ASSERT_EQ(c.server->requests().size(), 1);
        const std::optional<QByteArray> sent = c.server->requests().last().header("otoken");
        // An absent header is an empty optional, so a token header sent without a value would fail
        // here too.
        EXPECT_EQ(sent, c.carriesToken ? std::optional(token.toUtf8()) : std::nullopt);
    }

    // The same client and URL as in the first case, now without an account, so the token must be
    // looked up for each request and not kept from an earlier one.
    Locator::get<UserServiceLogic>().deleteUser(signedInUser());
    await([&](auto done) { service().get("/friends", {}, done); });
    EXPECT_FALSE(m_fake.requests().last().header("otoken")) << "signed out";
}

// A listener that never accepts and whose queue is full: further handshakes get no answer.
TEST_F(HttpServiceTest, GivesUpWhenNoConnectionIsUpWithinFiveSeconds)
{
    QTcpServer listener;
    listener.setListenBacklogSize(0);
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    listener.pauseAccepting();
    // Takes up the listener's queue and has to stay connected until the end of the test. Closing
    // it earlier could make room for the request under test.
    QTcpSocket filler;
    filler.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    ASSERT_TRUE(filler.waitForConnected(5000));

    Journal journal;
    // A lower bound on the time shows that the limit really ran out, as a refused connection would
    // fail at once. With a limit of 5000 ms, anything from 4500 ms on passes.
    QElapsedTimer elapsed;
    elapsed.start();
    const QString url = QStringLiteral("http://127.0.0.1:%1/friends").arg(listener.serverPort());
    const Reply reply = getWith(url, journal);
    EXPECT_FALSE(reply);
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(elapsed.elapsed(), ConnectTimeout::kLimitMs * 9 / 10);
    ASSERT_EQ(journal.entries.size(), 2);
    // The wording tells the connection limit apart from other network errors that would also end
    // in a failure.
    EXPECT_TRUE(journal.entries[0].contains("within 5000 ms")) << journal.entries[0].toStdString();
}

}
