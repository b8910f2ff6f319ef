/*
 * Tests the logic of the host list without its page: filtering by group and keyword, ticking hosts
 * and connecting them together, the latency cache, and the warning about unreadable secrets. Each
 * test stores its hosts, registers `HostsLogic` through `startHosts()` and then reads `state()` or
 * what the hooks recorded. Latencies come from the fixture's ping script, so they arrive through
 * the event loop and have to be waited for.
 */
#include "view/desktop/hosts/hosts_logic.h"

#include "core/common/locator.h"
#include "hosts_fixture.h"
#include "support/console_capture.h"
#include "support/is_ok.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/menu_logic.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include "core/common/toast.h"

#include <optional>

namespace {

class HostsLogicTest : public HostsFixture
{
protected:
    // The hooks stand in for opening a session and for the update check, and record into the
    // fixture's members. A second call within one test gets the logic that is already registered.
    HostsLogic &startHosts()
    {
        HostsLogic::Hooks hooks;
        hooks.connect = [this](HostsLogic::Ptr host) { connected.append(host->id); };
        hooks.checkUpdate = [this] { ++updateChecks; };
        return Locator::put<HostsLogic>(std::move(hooks));
    }

    QStringList listedIds(const HostsLogic &logic) const
    {
        const Result<QList<HostsLogic::Ptr>> listed = logic.listedHosts();
        EXPECT_TRUE(isOk(listed));
        QStringList ids;
        for (const auto &host : listed.value())
            ids.append(host->id);
        return ids;
    }

    // Gives nothing if no answer came before the wait ran out. `cell` is the receiver the callback
    // is bound to; it is declared after `result` and so destroyed first, and a late answer finds
    // no receiver instead of writing to a variable that has gone.
    std::optional<int> pingOnce(HostsLogic &logic, const QString &address)
    {
        std::optional<int> result;
        QObject cell;
        logic.getPing(address, &cell, [&](int ms) { result = ms; });
        waitUntil([&] { return result.has_value(); });
        return result;
    }

    QStringList connected;
    int updateChecks = 0;
};

TEST_F(HostsLogicTest, ListsHostsByGroupAndTrimmedCaseSensitiveKeyword)
{
    storeHost(QStringLiteral("a"), QStringLiteral("web-1"), QStringLiteral("g1"));
    storeHost(QStringLiteral("b"), QStringLiteral("db"), QStringLiteral("g2"), QStringLiteral("holds web cache"));
    storeHost(QStringLiteral("c"), QStringLiteral("Web-2"), QStringLiteral("gone"), std::nullopt,
              QStringLiteral("192.168.7.7"));
    HostsLogic &logic = startHosts();
    // The keyword is looked for in name, remark and address. "  web " is trimmed and finds "web-1"
    // and the remark of `b`, but not "Web-2". Group and keyword must both match: "cache" occurs
    // only in `b`, which is in g2, so g1 lists nothing. A group id without a stored group, such as
    // "gone", still filters.
    const struct
    {
        const char *group;
        const char *search;
        QStringList expected;
    } cases[] = {
        {"all", "", {"a", "b", "c"}},
        {"g1", "", {"a"}},
        {"gone", "", {"c"}},
        {"all", "  web ", {"a", "b"}},
        {"all", "Web", {"c"}},
        {"all", "168.7", {"c"}},
        {"g2", "web", {"b"}},
        {"g1", "cache", {}},
    };
    for (const auto &c : cases) {
        logic.chooseGroup(QString::fromUtf8(c.group));
        logic.typeSearch(QString::fromUtf8(c.search));
        QStringList ids = listedIds(logic);
        // The order of the list is not part of this test, so the ids are sorted before comparing.
        ids.sort();
        EXPECT_EQ(ids, c.expected) << c.group << " / '" << c.search << "'";
        // Trimming applies to the comparison only; the state keeps the text as typed, blanks
        // included.
        EXPECT_EQ(logic.state().searchText.value(), QString::fromUtf8(c.search));
    }
    // An empty group id is ignored, so the filter stays at g1 from the last case.
    logic.chooseGroup(QString());
    EXPECT_EQ(logic.state().groupFilter.value(), QStringLiteral("g1"));
}

TEST_F(HostsLogicTest, BatchConnectOpensTickedHostsInTickOrderAndSkipsDeletedOnes)
{
    for (const char *id : {"a", "b", "c", "d"})
        storeHost(QString::fromUtf8(id), QString::fromUtf8(id), QStringLiteral("g1"));
    HostsLogic &logic = startHosts();
    for (const char *id : {"b", "d", "a", "c"})
        logic.setTicked(QString::fromUtf8(id), true);
    // Unticking `d` takes it out of b, d, a, c. Ticking `b` a second time neither repeats it nor
    // moves it to the end, which leaves b, a, c.
    logic.setTicked(QStringLiteral("d"), false);
    logic.setTicked(QStringLiteral("b"), true);
    EXPECT_EQ(logic.state().selectedHosts.value(), QStringList({"b", "a", "c"}));
    // `c` is deleted while it is ticked, so connecting has to pass over it and still open the
    // other two.
    ASSERT_TRUE(wait([&](StoreBox::Done done) { hosts->deleteHost(QStringLiteral("c"), done); }).ok());
    // Ticks outlive a filter that hides the ticked hosts.
    logic.chooseGroup(QStringLiteral("other"));
    ASSERT_TRUE(listedIds(logic).isEmpty());

    logic.connectSelected();

    EXPECT_EQ(connected, QStringList({"b", "a"}));
    EXPECT_TRUE(logic.state().selectedHosts.value().isEmpty());
    // Connecting also leads away from the host list: both the menu key and the route must have
    // moved to the terminal page.
    EXPECT_EQ(Locator::get<MenuLogic>().state().selectedKey.value(), QStringLiteral("term"));
    EXPECT_EQ(Locator::get<IndexLogic>().state().route.value(), QStringLiteral("/term"));
}

TEST_F(HostsLogicTest, UnknownHostOpensNothingAndStaysOnThePage)
{
    HostsLogic &logic = startHosts();
    // The route is noted beforehand, so the test does not depend on which page is the initial one.
    const QString route = Locator::get<IndexLogic>().state().route.value();
    logic.newConnectTerm(QStringLiteral("missing"));
    EXPECT_TRUE(connected.isEmpty());
    EXPECT_EQ(Locator::get<IndexLogic>().state().route.value(), route);
}

TEST_F(HostsLogicTest, UpdateCheckRunsOnceForTheFirstRegistration)
{
    HostsLogic &first = startHosts();
    // The second registration brings its own hooks, but the first logic stays in place and its
    // update check is not repeated.
    HostsLogic &second = startHosts();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(updateChecks, 1);
}

TEST_F(HostsLogicTest, LatencyCacheKeepsRepliesAndSilenceButNotFailures)
{
    HostsLogic &logic = startHosts();
    // -1 stands for "no latency" in three situations that the cache treats differently. Silence
    // and a refused address are answers and are kept; a tool that ends without a result is a
    // failure and is not, so the address can be measured again.
    const struct
    {
        const char *address;
        int expected;
        bool cached;
    } cases[] = {
        {"10.1.1.1", 7, true},
        {"silent.example", -1, true},
        {"broken.example", -1, false},
        // Never handed to the tool, which would answer any of them.
        {"-t", -1, true},
        {"10.1.1.1 -n 100", -1, true},
        {"$(id)", -1, true},
    };
    // Has to exist before the loop, since the failure of "broken.example" is logged while that
    // case runs.
    ConsoleCapture console;
    for (const auto &c : cases) {
        const QString address = QString::fromUtf8(c.address);
        EXPECT_EQ(pingOnce(logic, address), c.expected) << c.address;
        const QHash<QString, int> &cache = logic.state().pingByAddress.value();
        EXPECT_EQ(cache.contains(address), c.cached) << c.address;
        if (c.cached) {
            EXPECT_EQ(cache.value(address), c.expected) << c.address;
        }
    }
    EXPECT_TRUE(console.lines().join('\n').contains(QStringLiteral("Ping error: "))) << console.lines().join('\n').toStdString();
}

TEST_F(HostsLogicTest, RefreshEmptiesTheCacheAndTheNextMeasurementFillsItAgain)
{
    HostsLogic &logic = startHosts();
    const QString address = QStringLiteral("10.1.1.2");
    ASSERT_EQ(pingOnce(logic, address), 7);
    logic.refreshPing();
    EXPECT_TRUE(logic.state().pingByAddress.value().isEmpty());
    // The new value differs from the first, so 42 can only come from a fresh run of the tool; a
    // reading left in the cache would still give 7.
    setReplyMs(QStringLiteral("42.9"));
    ASSERT_EQ(pingOnce(logic, address), 42);
    EXPECT_EQ(logic.state().pingByAddress.value().value(address), 42);
}

TEST_F(HostsLogicTest, ResultIsCachedEvenWhenTheAskingCellIsGone)
{
    HostsLogic &logic = startHosts();
    const QString address = QStringLiteral("10.1.1.3");
    bool called = false;
    {
        // The cell is destroyed before the event loop runs again, so the answer arrives with no
        // receiver. The callback must then be dropped, while the measurement still reaches the
        // cache for others to use.
        QObject cell;
        logic.getPing(address, &cell, [&](int) { called = true; });
    }
    ASSERT_TRUE(waitUntil([&] { return logic.state().pingByAddress.value().contains(address); }));
    EXPECT_FALSE(called);
}

// Secrets stored under a lost or replaced key file read as empty; the user hears of it once.
TEST_F(HostsLogicTest, StoredSecretsThatCannotBeReadAreToldOnce)
{
    QStringList toasts;
    // The handler is shared by the whole process and refers to the local `toasts`, so it is taken
    // out again at the end of the test.
    Toast::setHandler([&](const QString &title, const QString &message, Toast::Kind kind, int) {
        EXPECT_EQ(kind, Toast::Kind::Warning);
        toasts.append(title + QLatin1Char('/') + message);
    });
    // A host with readable secrets comes first, to show that neither starting the logic nor an
    // ordinary host raises the warning.
    storeHost(QStringLiteral("readable"), QStringLiteral("web"));
    startHosts();
    settle();
    EXPECT_TRUE(toasts.isEmpty());
    for (const QString id : {"h1", "h2"}) {
        auto host = std::make_shared<HostModel>();
        host->id = id;
        host->name = id;
        host->ipAddress = QStringLiteral("10.0.0.2");
        // As the reader leaves a password (stored field 5) it cannot unprotect.
        host->unreadableSecrets[5] = QStringLiteral("ovrant-dp1:opaque");
        EXPECT_TRUE(wait([&](StoreBox::Done done) { hosts->addHost(host, done); }).ok());
    }
    // Two hosts with unreadable secrets were added one after the other, yet the list holds a
    // single toast.
    EXPECT_EQ(toasts, QStringList(QStringLiteral("已保存的密码无法读取/本机的数据保护密钥文件丢失或已被替换，部分主机密码和私钥无法读取。"
                                                 "它们原样保留，编辑时不填写新内容就不会被覆盖。")));
    Toast::setHandler({});
}

} // namespace
