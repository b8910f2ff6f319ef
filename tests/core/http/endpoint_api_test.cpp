/*
 * Checks the thin API wrappers against the fake service, mostly through one table that pairs a
 * call with the method, path and data it must send. carried() brings JSON bodies, form fields and
 * queries into a single shape, so one comparison fits them all. Two further tests cover ids that
 * can't be placed in a path, and the category list, whose failures turn into a toast and an empty
 * list. The fixture's await() and waitFor() run each asynchronous call to its end before anything
 * is compared.
 */
#include "online_fixture.h"

#include "core/http/command_market_api.h"
#include "core/http/config_api.h"
#include "core/http/notice_api.h"
#include "core/http/sync_api.h"
#include "core/http/user_api.h"

#include <QJsonArray>

using namespace online_test;

namespace {

using Completion = HttpService::Completion;

// What a request carried, in one shape: the JSON body, the form fields or the query.
QJsonObject carried(const FakeOnlineRequest &request)
{
    // JSON values keep their type, while form and query values arrive as strings. That is why
    // `page` below expects "1" where the call passes 1, but `share` keeps its numbers.
    QJsonObject sent = request.json();
    for (const auto &[key, value] : request.form().asKeyValueRange())
        sent.insert(key, value);
    // Fully decoded, so the expected values can be written as plain text.
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        sent.insert(key, value);
    return sent;
}

// One row of the table. `sent` is compared as a whole object, so an extra field fails as surely as
// a missing one, and an empty object means the request carries no data.
struct Endpoint
{
    const char *name;
    std::function<void(Completion)> call;
    QByteArray method;
    QString path;
    QJsonObject sent;
};

// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class EndpointApiTest : public OnlineFixture
{
};

TEST_F(EndpointApiTest, EachWrapperSendsItsRequest)
{
    // Done before the loop, whose clearRequests() then drops whatever signing in may have sent.
    signIn();
    const QJsonObject account{{"name", "n"}, {"pwd", "p"}, {"email", "e@x"}, {"emailCode", "1"}};
    const QJsonObject emailChange{{"email", "e@x"}, {"code", "1"}, {"newEmail", "f@x"}, {"newCode", "2"}};
    const QJsonObject pwdChange{{"password", "p2"}, {"email", "e@x"}, {"code", "1"}};
    const QJsonObject use{{"commandId", "c1"}, {"syncCommandId", "local-1"}};
    const QJsonObject share{{"title", "t"}, {"content", "ls"}, {"share", 1}, {"classId", 5}, {"syncCommandId", "l"}};
    const QJsonObject page{{"current", "1"}, {"size", "20"}, {"share", "1"}, {"keyword", ""}, {"classId", "0"}};
    // Several calls capture the objects above by reference, which works because the table is used
    // up within this test. Ids with a slash, a question mark or a space are there to test the
    // escaping.
    const Endpoint endpoints[] = {
        {"login", [](Completion done) { UserApi::login({{"name", "alice"}, {"pwd", "secret"}}, done); }, "POST",
         "/user/login", {{"name", "alice"}, {"pwd", "secret"}}},
        {"register", [&](Completion done) { UserApi::registerAccount(account, done); }, "POST", "/user/register/ovrant",
         account},
        {"email code", [](Completion done) { UserApi::sendEmailCode({{"email", "e@x"}}, done); }, "GET",
         "/user/email-code", {{"email", "e@x"}}},
        {"update email", [&](Completion done) { UserApi::updateEmail(emailChange, done); }, "POST",
         "/user/update-email", emailChange},
        {"update password", [&](Completion done) { UserApi::updatePwd(pwdChange, done); }, "POST", "/user/update-pwd",
         pwdChange},
        {"user", [](Completion done) { UserApi::getUserInfo(done); }, "GET", "/user", {}},
        {"clouds", [](Completion done) { UserApi::getClouds(done); }, "GET", "/synV2", {}},
        {"friends", [](Completion done) { UserApi::getFriendsLogo(done); }, "GET", "/friends", {}},
        {"QR codes", [](Completion done) { UserApi::getGroupQrcode(done); }, "GET", "/groups_qrcode", {}},
        {"remove backup", [](Completion done) { SyncApi::removeOneSyncById("a/b?c", done); }, "POST",
         "/synV2/remove/a%2Fb%3Fc", {}},
        {"version", [](Completion done) { ConfigApi::getNewVersion(0, done); }, "GET", "/versions/0", {}},
        {"notice", [](Completion done) { NoticeApi::getNew(done); }, "GET", "/notice/new", {}},
        {"market page",
         [](Completion done) {
             // Passes numbers and an empty keyword. All five entries must reach the query, the
             // empty one included.
             CommandMarketApi::pageCommandMarket(
                 {{"current", 1}, {"size", 20}, {"share", 1}, {"keyword", ""}, {"classId", 0}}, done);
         },
         "GET", "/command/page", page},
        {"use", [&](Completion done) { CommandMarketApi::useCommandMarket(use, done); }, "POST", "/command/use", use},
        {"share", [&](Completion done) { CommandMarketApi::shareCommandMarket(share, done); }, "POST", "/command",
         share},
        {"remove shared", [](Completion done) { CommandMarketApi::removeCommandMarket("x y", done); }, "POST",
         "/command/delete/x%20y", {}},
        {"stop using", [](Completion done) { CommandMarketApi::unUseCommandMarket("c/1", done); }, "POST",
         "/command/unUse/c%2F1", {}},
    };
    for (const Endpoint &e : endpoints) {
        SCOPED_TRACE(e.name);
        m_fake.clearRequests();
        const Reply reply = await(e.call);
        // Fatal, because first() below needs an entry. It also catches a wrapper that sends its
        // request twice.
        ASSERT_EQ(m_fake.requests().size(), 1);
        const FakeOnlineRequest &got = m_fake.requests().first();
        EXPECT_TRUE(reply) << "a request the service knows gets an envelope";
        EXPECT_EQ(got.method, e.method);
        // Compared in its encoded form. The id a/b?c has to stay a single segment, a%2Fb%3Fc,
        // since a bare slash would add a segment and a bare question mark would start the query.
        EXPECT_EQ(got.path, e.path);
        EXPECT_EQ(carried(got), e.sent);
    }
}

// Percent-encoding doesn't help with these ids: dots need no escaping, and URL handling resolves
// such segments. "/synV2/remove/.." would end up as "/synV2/", a different endpoint, so the call
// has to fail before anything is sent.
TEST_F(EndpointApiTest, AnIdThatIsADotSegmentIsNotSent)
{
    for (const char *id : {".", ".."}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(await([&](Completion done) { SyncApi::removeOneSyncById(id, done); }));
    }
    EXPECT_TRUE(m_fake.requests().isEmpty());
}

TEST_F(EndpointApiTest, CategoriesAreReadOrReplacedByAToastAndTheEmptyList)
{
    m_fake.market().addClass(2, "网络");
    m_fake.market().addClass(3, "文件");
    // The optional is empty if the callback never came, which differs from a callback that
    // delivers an empty list. The failure cases below need that distinction.
    const auto classes = [] {
        return waitFor<QList<CommandMarketClassModel>>([](auto done) { CommandMarketApi::listCommandMarketClass(done); });
    };
    const std::optional<QList<CommandMarketClassModel>> listed = classes();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2);
    EXPECT_EQ(listed->at(1).id, 3);
    EXPECT_EQ(listed->at(1).name, "文件");
    EXPECT_TRUE(m_toasts.isEmpty());

    // A complete category with just one field taken out, so that the missing "sort" alone can be
    // the reason for the failure.
    QJsonObject unsorted = m_fake.market().addClass(4, "x");
    unsorted.remove("sort");
    // The failures lie at different depths: a refusing envelope, no envelope at all, data of the
    // wrong type, and a list with one unreadable element.
    const struct
    {
        const char *name;
        FakeOnlineReply reply;
    } failures[] = {
        {"refused", FakeOnlineReply::refused("no")},
        {"no reply", FakeOnlineReply::status(500)},
        {"data is no list", FakeOnlineReply::ok(QJsonObject())},
        {"a category without sort", FakeOnlineReply::ok(QJsonArray{unsorted})},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.name);
        // Cleared for each case, so the count of 1 below means exactly one toast per failure.
        m_toasts.clear();
        m_fake.route("GET", "/command-class/list", [&](const auto &) { return f.reply; });
        const std::optional<QList<CommandMarketClassModel>> none = classes();
        ASSERT_TRUE(none);
        // The caller still gets its callback, and one unreadable category empties the whole list
        // instead of being skipped.
        EXPECT_TRUE(none->isEmpty());
        ASSERT_EQ(m_toasts.size(), 1);
        EXPECT_EQ(m_toasts[0].title, "失败");
        EXPECT_EQ(m_toasts[0].message, "命令分类加载失败，请稍后重试");
        EXPECT_EQ(m_toasts[0].kind, Toast::Kind::Error);
    }
}

}
