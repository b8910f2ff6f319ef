/*
 * Checks that the signed-in account and the status record survive a restart, and that the account
 * is refreshed from the service when the logic starts. Changes are made through the logic classes
 * and awaited with wait(); restart() then forces the next instance to load from the store, so what
 * it shows was really saved. References to a logic object are fetched anew after each restart.
 */
#include "core/logic/active_status/active_status_service_logic.h"
#include "core/logic/user/user_service_logic.h"
#include "core/common/locator.h"
#include "logic_fixture.h"
#include "support/is_ok.h"

#include <QJsonObject>

#include <optional>
#include <vector>

namespace {

using AccountStatusTest = LogicFixture;

std::shared_ptr<UserModel> account(const char *id, const char *token)
{
    auto user = std::make_shared<UserModel>();
    user->id = id;
    user->token = token;
    return user;
}

// The account data is filled in even when success is false, so a test can tell whether a failed
// reply is wrongly taken over.
QJsonObject reply(bool success, const char *id, const char *token)
{
    return {{"success", success},
            {"data", QJsonObject{{"id", id}, {"name", "alice"}, {"token", token}, {"status", 1}}},
            {"message", ""},
            {"code", success ? "200" : "500"}};
}

// An online service that answers every account request with the same reply, counting them.
struct AccountService
{
    // nullopt stands for a request that got no reply at all.
    std::optional<QJsonObject> answer;
    int requests = 0;

    UserServiceLogic::AccountRequest request()
    {
        // The returned function keeps a pointer to this object, so the object has to outlive the
        // logic that uses it. It responds before it returns, without waiting for the event loop.
        return [this](auto respond) {
            ++requests;
            respond(answer);
        };
    }
};

} // namespace

TEST_F(AccountStatusTest, SignInStoresOneAccountAndSignOutRemovesIt)
{
    UserServiceLogic &users = start<UserServiceLogic>();
    EXPECT_FALSE(users.isLogin());
    EXPECT_EQ(users.token(), "");
    ASSERT_TRUE(isOk(wait([&](auto done) { users.addUser(account("u1", "t1"), done); })));
    ASSERT_TRUE(isOk(wait([&](auto done) { users.addUser(account("u2", "t2"), done); })));
    EXPECT_TRUE(users.isLogin());
    EXPECT_EQ(users.token(), "t2");

    // The account replaced before is gone from the store, not only from the state.
    restart();
    UserServiceLogic &again = start<UserServiceLogic>();
    ASSERT_TRUE(again.isLogin());
    EXPECT_EQ(*again.state.user.value()->id, "u2");

    // The empty completion gives nothing to wait for: the state changes at once, and settle() lets
    // the removal reach the store before the restart.
    again.deleteUser(again.state.user.value(), {});
    EXPECT_FALSE(again.isLogin());
    settle();
    restart();
    EXPECT_FALSE(start<UserServiceLogic>().isLogin());
}

TEST_F(AccountStatusTest, StartRefreshesAStoredAccountOnly)
{
    AccountService service;
    {
        // Registered directly, so that the request can be set before settle() lets the start-up
        // work run. With no account stored, no request may be made.
        UserServiceLogic &users = Locator::put<UserServiceLogic>();
        users.setAccountRequest(service.request());
        settle();
        EXPECT_EQ(service.requests, 0);
        ASSERT_TRUE(isOk(wait([&](auto done) { users.addUser(account("u1", "t1"), done); })));
    }
    struct Case
    {
        const char *what;
        std::optional<QJsonObject> answer;
        const char *token;
    };
    // The order of the rows matters, because each starts from the account the one before left in
    // the store. The first two leave "t1" in place, the second although its reply carries "bad";
    // the third stores "t1b" for the same id, and the fourth replaces the account with "u9".
    const std::vector<Case> cases = {
        {"no reply", std::nullopt, "t1"},
        {"unsuccessful reply", reply(false, "u1", "bad"), "t1"},
        {"same account", reply(true, "u1", "t1b"), "t1b"},
        {"account under another id", reply(true, "u9", "t9"), "t9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        service.answer = c.answer;
        service.requests = 0;
        UserServiceLogic &users = Locator::put<UserServiceLogic>();
        users.setAccountRequest(service.request());
        settle();
        EXPECT_EQ(service.requests, 1);
        EXPECT_EQ(users.token(), c.token);
    }
    // Only the account the service gave last is stored.
    restart();
    UserServiceLogic &users = start<UserServiceLogic>();
    EXPECT_EQ(*users.state.user.value()->id, "u9");
}

TEST_F(AccountStatusTest, StatusRecordIsCreatedOnceAndChangedInPlace)
{
    {
        ActiveStatusServiceLogic &status = start<ActiveStatusServiceLogic>();
        const auto created = status.state.activeStatus.value();
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->id, "1");
        EXPECT_EQ(created->noticeRead, "");
        EXPECT_EQ(created->skipVersion, std::nullopt);
        // Release numbers are 64-bit; one past 32 bits comes back whole.
        ASSERT_TRUE(isOk(wait([&](auto done) { status.updateSkipVersion(5'000'000'023, done); })));
        // A second change to the same record; the checks after the restart show that it did not
        // undo the first.
        ASSERT_TRUE(isOk(wait([&](auto done) { status.noticeRead("n-7", done); })));
    }
    restart();
    const auto loaded = start<ActiveStatusServiceLogic>().state.activeStatus.value();
    ASSERT_NE(loaded, nullptr);
    // Cut to 32 bits, the number would come back as 705032727.
    EXPECT_EQ(loaded->skipVersion, 5'000'000'023);
    EXPECT_EQ(loaded->noticeRead, "n-7");
}
