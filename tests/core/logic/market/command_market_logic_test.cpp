/*
 * Runs the command market against a fake online service: paging, categories, searching,
 * downloading and withdrawing shared commands. The fixture fills the service first and then
 * registers the logic, whose first load the tests build on. Calls return before their replies
 * arrive, so the tests wait for the loading flag and the list to reach the awaited state, then
 * compare the state, the toasts and the requests the service received. The pager is tested apart,
 * as a plain function of current page and page count.
 */
#include "core/common/locator.h"
#include "core/logic/command/command_params.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/market/command_market_logic.h"
#include "core/logic/market/command_market_pager.h"
#include "../../http/online_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>

namespace {

using online_test::eventually;
using online_test::OnlineFixture;
using online_test::waitFor;

// With pages of 20 this makes three pages, of 20, 20 and 5 commands.
constexpr int kShared = 45;

TEST(CommandMarketPagerTest, ShowsThreePagesEitherSideWithTheEndsAndGaps)
{
    const int gap = CommandMarketPager::kGap;
    // The window reaches three pages either side of the current one, and the first and last page
    // are added. A gap stands wherever pages are left out, even for a single one: on page 6 of 10
    // the window is 3 to 9, so page 2 becomes a gap, whereas on page 5 the window starts at 2 and
    // joins page 1 directly.
    const struct
    {
        int current;
        int pages;
        QList<int> entries;
    } cases[] = {
        {1, 0, {}},
        {1, 1, {1}},
        {1, 3, {1, 2, 3}},
        {1, 10, {1, 2, 3, 4, gap, 10}},
        {4, 10, {1, 2, 3, 4, 5, 6, 7, gap, 10}},
        {5, 10, {1, 2, 3, 4, 5, 6, 7, 8, gap, 10}},
        {6, 10, {1, gap, 3, 4, 5, 6, 7, 8, 9, 10}},
        {7, 10, {1, gap, 4, 5, 6, 7, 8, 9, 10}},
        {10, 10, {1, gap, 7, 8, 9, 10}},
        {2, 3, {1, 2, 3}},
        {5, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandMarketPager::entries(c.current, c.pages), c.entries) << c.current << " of " << c.pages;
}

// The market of 45 shared commands on the fake service, the titles "cmd 00" to "cmd 44".
class CommandMarketLogicTest : public OnlineFixture
{
protected:
    void SetUp() override
    {
        // Comes first, since the lines below use the fake service of the base fixture.
        OnlineFixture::SetUp();
        // Just class 7 is made known to the service. The commands with an even number go to class
        // 8, which therefore has no category in the list.
        m_fake.market().addClass(7, QStringLiteral("网络"));
        for (int i = 0; i < kShared; ++i) {
            // Pads the number to two digits with a zero, so 5 becomes "cmd 05" and the titles have
            // equal length.
            const QString title = QStringLiteral("cmd %1").arg(i, 2, 10, QLatin1Char('0'));
            m_fake.market().addCommand(99, QStringLiteral("bob"),
                                       {{"title", title},
                                        {"remark", QStringLiteral("第 %1 条").arg(i)},
                                        {"content", QStringLiteral("ping {[$host]} -c {[$count]}")},
                                        {"classId", i % 2 ? 7 : 8},
                                        {"syncCommandId", QStringLiteral("bob-%1").arg(i)}});
        }
        // The logic is registered after the service has its data, so that its first load already
        // sees the 45 commands.
        logic = &Locator::put<CommandMarketLogic>();
        ASSERT_TRUE(settled());
    }

    CommandMarketState &state() { return logic->state(); }
    // The categories and the list arrive by separate requests, so both are awaited. Once
    // categories are there, later waits depend on the loading flag alone.
    bool settled()
    {
        return eventually([&] { return !state().loading.value() && !state().classes.value().isEmpty(); });
    }
    QStringList titles()
    {
        QStringList shown;
        for (const CommandMarketModel &record : state().records.value())
            shown.append(record.title);
        return shown;
    }
    // Counts the list requests the service has recorded; comparing the count before and after a
    // call shows whether the call asked for a page.
    qsizetype pageRequests() { return m_fake.requestsTo(QStringLiteral("/command/page")).size(); }

    CommandMarketLogic *logic = nullptr;
};

TEST_F(CommandMarketLogicTest, LoadsTheFirstPageAndTheCategoriesWithThePseudoOnesFirst)
{
    EXPECT_EQ(state().records.size(), CommandMarketState::kPageSize);
    EXPECT_EQ(state().total.value(), kShared);
    // 45 commands in pages of 20 round up to 3 pages.
    EXPECT_EQ(state().totalPages(), 3);
    QStringList names;
    for (const CommandMarketClassModel &category : state().classes.value())
        names.append(category.name);
    // Two names come from the logic itself and stand before the one category that the service
    // lists.
    EXPECT_EQ(names, (QStringList{"全部", "我上传的", "网络"}));
    const FakeOnlineRequest page = m_fake.requestsTo(QStringLiteral("/command/page")).first();
    for (const auto &[key, value] : {std::pair{"current", "1"}, {"size", "20"}, {"share", "1"}, {"keyword", ""},
                                     {"classId", "0"}})
        EXPECT_EQ(page.queryValue(QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
}

TEST_F(CommandMarketLogicTest, WithoutCategoriesFromTheServiceThereAreNoPseudoCategoriesEither)
{
    const struct
    {
        const char *name;
        FakeOnlineReply reply;
        bool toast;
    } cases[] = {
        {"none listed", FakeOnlineReply::ok(QJsonArray()), false},
        {"refused", FakeOnlineReply::refused(QStringLiteral("no")), true},
        {"no reply", FakeOnlineReply::status(500), true},
    };
    for (const auto &c : cases) {
        // Replaces the answer of the service for this address; the reply is captured by value, so
        // the route does not depend on the loop variable.
        m_fake.route("GET", "/command-class/list", [reply = c.reply](const auto &) { return reply; });
        // Emptied per case, so the first toast read below belongs to this load.
        m_toasts.clear();
        // Left from before, so the wait below sees this load's answer.
        state().classes.assign({CommandMarketClassModel()});
        logic->loadCommandMarketClass();
        ASSERT_TRUE(eventually([&] { return state().classes.value().isEmpty(); })) << c.name;
        // The emptiness test stands first because first() needs an element. An empty but
        // successful answer brings no toast, the two failures do.
        EXPECT_EQ(!m_toasts.isEmpty() && m_toasts.first().message == QStringLiteral("命令分类加载失败，请稍后重试"), c.toast)
            << c.name;
    }
}

TEST_F(CommandMarketLogicTest, PagesAndCategoriesChangeTheList)
{
    logic->jumpToPage(3);
    // The old records go at once, before the reply for the new page is here.
    EXPECT_TRUE(state().records.value().isEmpty());
    ASSERT_TRUE(settled());
    // The first two pages hold cmd 00 to cmd 39, which leaves five for the last.
    EXPECT_EQ(titles(), (QStringList{"cmd 40", "cmd 41", "cmd 42", "cmd 43", "cmd 44"}));
    const qsizetype before = pageRequests();
    // The pages run from 1 to 3, so 4 and 0 lie just outside. Neither may send a request or move
    // the current page.
    logic->jumpToPage(4);
    logic->jumpToPage(0);
    EXPECT_EQ(pageRequests(), before);
    EXPECT_EQ(state().current.value(), 3);

    logic->selectByClassId(7);
    ASSERT_TRUE(settled());
    // A change of category goes back to page 1; page 3 would not exist among 22 commands.
    EXPECT_EQ(state().current.value(), 1);
    // The odd numbers from 1 to 43 are in class 7, which makes 22 commands, starting with cmd 01.
    EXPECT_EQ(state().total.value(), 22);
    EXPECT_EQ(titles().first(), QStringLiteral("cmd 01"));
}

TEST_F(CommandMarketLogicTest, QuickSearchesEndWithTheListOfTheLastKeywordInAtMostTwoRequests)
{
    m_fake.clearRequests();
    // The five searches follow each other without a turn of the event loop here, as with fast
    // typing.
    for (const char *typed : {"c", "cm", "cmd", "cmd 1", "cmd 12"})
        logic->searchCommandMarket(QString::fromLatin1(typed));
    // Asks for at least one request as well, since the loading flag alone could be read before the
    // search has begun.
    ASSERT_TRUE(eventually([&] { return !state().loading.value() && pageRequests() >= 1; }));
    ASSERT_TRUE(settled());
    // Five keywords may cost two requests at most, and the last request must carry the last
    // keyword, or the list would show an outdated search.
    EXPECT_LE(pageRequests(), 2);
    EXPECT_EQ(m_fake.requestsTo(QStringLiteral("/command/page")).last().queryValue(QStringLiteral("keyword")),
              QStringLiteral("cmd 12"));
    EXPECT_EQ(titles(), QStringList{"cmd 12"});
}

TEST_F(CommandMarketLogicTest, ASearchWithoutHitsLeavesNoPagesOfTheOldQuery)
{
    logic->searchCommandMarket(QStringLiteral("no such command"));
    ASSERT_TRUE(eventually([&] { return !state().loading.value() && state().total.value() == 0; }));
    EXPECT_TRUE(state().records.value().isEmpty());
    // The page count follows the new total of 0 and does not keep the 3 pages of the full list.
    EXPECT_EQ(state().totalPages(), 0);
}

TEST_F(CommandMarketLogicTest, ASignedOutDownloadIsRefusedWithItsToast)
{
    // Nobody has signed in in this test. The check itself raises the toast, so a caller needs no
    // message of its own.
    EXPECT_FALSE(logic->mayDownload());
    ASSERT_EQ(m_toasts.size(), 1);
    EXPECT_EQ(m_toasts.first().title, QStringLiteral("下载失败"));
    EXPECT_EQ(m_toasts.first().message, QStringLiteral("你还未登录，请登录之后下载命令"));
    EXPECT_EQ(m_toasts.first().kind, Toast::Kind::Error);
}

TEST_F(CommandMarketLogicTest, ADownloadStoresALocalCommandAndReportsItsId)
{
    signIn();
    logic->loadMoreCommandMarket();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(logic->mayDownload());
    // A copy of the record, because the list is loaded again after the download.
    const CommandMarketModel shared = state().records.at(0);
    const std::optional<bool> taken = waitFor<bool>([&](auto done) { logic->downloadCommand(shared, done); });
    // The optional is tested before its value: without a value there is no result to read.
    ASSERT_TRUE(taken && *taken);

    const QJsonObject use = m_fake.requestsTo(QStringLiteral("/command/use")).first().json();
    EXPECT_EQ(use.value("commandId").toString(), shared.id);
    // The id of the local copy is known here just through the request that reported it to the
    // service.
    const QString local = use.value("syncCommandId").toString();
    CommandServiceLogic::CommandPtr command;
    // Polls until the command is in the repository; the assignment inside the condition keeps the
    // pointer for the checks below.
    ASSERT_TRUE(eventually([&] { return (command = Locator::get<CommandServiceLogic>().getCommandById(local)) != nullptr; }));
    EXPECT_EQ(command->name, shared.title);
    EXPECT_EQ(command->code, shared.content);
    ASSERT_TRUE(command->codeParams);
    EXPECT_EQ(command->codeParams->size(), 2u);
    EXPECT_EQ(command->groupId, QStringLiteral("0"));
    EXPECT_EQ(m_toasts.last().title, QStringLiteral("下载成功"));
    // The list is refreshed after the download, and its first record is then marked as used.
    ASSERT_TRUE(eventually([&] { return !state().loading.value() && state().records.at(0).use; }));
}

TEST_F(CommandMarketLogicTest, ADownloadTheServiceRefusedIsRetriedWithTheSameLocalCommand)
{
    signIn();
    m_fake.route("POST", "/command/use", [](const auto &) { return FakeOnlineReply::refused(QStringLiteral("稍后再试")); });
    // Both attempts use this same copy, so the second one is a true repetition of the first.
    const CommandMarketModel shared = state().records.at(0);
    const std::optional<bool> refused = waitFor<bool>([&](auto done) { logic->downloadCommand(shared, done); });
    ASSERT_TRUE(refused && !*refused);
    EXPECT_EQ(m_toasts.last().message, QStringLiteral("稍后再试"));
    const QString first = m_fake.requestsTo(QStringLiteral("/command/use")).last().json().value("syncCommandId").toString();
    // The local command is kept although the service refused, which is what gives the retry
    // something to take up again.
    ASSERT_TRUE(eventually([&] { return Locator::get<CommandServiceLogic>().getCommandById(first) != nullptr; }));
    // The library now shows another group, without the downloaded command.
    ASSERT_TRUE(Locator::get<CommandServiceLogic>().fetchCommandByGroupId(QStringLiteral("other")));

    m_fake.route("POST", "/command/use", [](const auto &) { return FakeOnlineReply::ok(); });
    const std::optional<bool> taken = waitFor<bool>([&](auto done) { logic->downloadCommand(shared, done); });
    ASSERT_TRUE(taken && *taken);
    // The retry sends the id of the first attempt. It must find that command even though the
    // visible list no longer contains it.
    EXPECT_EQ(m_fake.requestsTo(QStringLiteral("/command/use")).last().json().value("syncCommandId").toString(), first);
    const auto stored = Locator::get<CommandServiceLogic>().listCommandByGroupId(QStringLiteral("0"));
    ASSERT_TRUE(stored);
    // A single command in group "0" shows that two attempts did not leave two copies.
    EXPECT_EQ(stored.value().size(), 1);
}

TEST_F(CommandMarketLogicTest, WithdrawingOnesOwnSharedCommandReloadsTheList)
{
    const QJsonObject account = signIn();
    // Shared under the id of the signed-in account, which is why the record comes back marked as
    // the user's own.
    m_fake.market().addCommand(FakeOnlineAccounts::userIdOf(account), account.value("name").toString(),
                               {{"title", "mine"}, {"content", "uptime"}, {"classId", 8}, {"syncCommandId", "local-1"}});
    logic->searchCommandMarket(QStringLiteral("mine"));
    ASSERT_TRUE(eventually([&] { return !state().loading.value() && titles() == QStringList{"mine"}; }));
    ASSERT_TRUE(state().records.at(0).myself);
    const std::optional<bool> removed =
        waitFor<bool>([&](auto done) { logic->removeCommand(state().records.at(0), done); });
    ASSERT_TRUE(removed && *removed);
    // The request names the command by its sync id, "local-1", and is sent once.
    EXPECT_EQ(m_fake.requestsTo(QStringLiteral("/command/delete/local-1")).size(), 1);
    // After the withdrawal the search for "mine" has no hits left, which shows that the list was
    // loaded again with its keyword kept.
    EXPECT_TRUE(eventually([&] { return !state().loading.value() && state().total.value() == 0; }));
}

} // namespace
