/*
 * Stores hosts and groups through their repositories and checks what comes back: filtering and
 * sorting of hosts, the pinyin key that orders groups, and the survival of hosts whose group is
 * deleted. The records are added through wait, so a write has finished before the next step reads
 * the state. Host order is compared through a helper that tolerates ties, while group order is
 * read from the state as it stands.
 */
#include "core/logic/group/group_service_logic.h"
#include "core/logic/group/group_state.h"
#include "core/logic/group/pinyin_sort_key.h"
#include "core/logic/host/host_service_logic.h"
#include "core/common/locator.h"
#include "logic_fixture.h"
#include "support/is_ok.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using HostGroupTest = LogicFixture;

struct HostRow
{
    const char *id;
    const char *groupId;
    const char *name;
    const char *address;
    // Optional, so that a host without a remark can be told from one whose remark is set.
    std::optional<QString> remark;
    std::optional<qint64> order;
};

// A missing order counts as 0, which puts it after negative orders and level with an explicit 0.
qint64 orderOf(const HostServiceLogic::Ptr &host)
{
    return host->order.value_or(0);
}

// Only different orders have a fixed sequence: that is checked, then ties are broken by id.
QStringList idsByOrder(const QList<HostServiceLogic::Ptr> &found)
{
    // Starts at 1 to compare neighbours; an empty or one-element result passes without a
    // comparison.
    for (qsizetype i = 1; i < found.size(); ++i)
        EXPECT_LE(orderOf(found[i - 1]), orderOf(found[i]));
    QList<HostServiceLogic::Ptr> sorted = found;
    // Works on a copy and breaks ties by id, so the strings compared later do not depend on how
    // the repository arranges equal orders.
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return orderOf(a) != orderOf(b) ? orderOf(a) < orderOf(b) : a->id < b->id;
    });
    QStringList ids;
    for (const auto &host : sorted)
        ids.append(host->id);
    return ids;
}

} // namespace

TEST_F(HostGroupTest, SearchFiltersByGroupAndKeywordAndSortsByOrder)
{
    HostServiceLogic &hosts = start<HostServiceLogic>();
    // The orders are 2, -1, none and 0. With none read as 0 the sequence is b, then c and d level,
    // then a; the tie is shown as c, d because of their ids.
    const std::vector<HostRow> rows = {
        {"a", "g1", "web-1", "10.0.0.1", std::nullopt, 2},
        {"b", "g1", "db", "10.0.0.2", QStringLiteral("holds the Web cache"), -1},
        {"c", "g2", "mail", "192.168.1.9", std::nullopt, std::nullopt},
        {"d", "g2", "Web-2", "10.0.0.4", QStringLiteral(""), 0},
    };
    for (const HostRow &row : rows) {
        auto host = std::make_shared<HostModel>();
        host->id = row.id;
        host->groupId = row.groupId;
        host->name = row.name;
        host->ipAddress = row.address;
        host->remark = row.remark;
        host->order = row.order;
        // The add has to succeed before the next row is stored, or the expectations below would
        // blame the search for a missing host.
        ASSERT_TRUE(isOk(wait([&](auto done) { hosts.addHost(host, done); })));
    }
    struct Case
    {
        const char *groupId;
        const char *keyword;
        QStringList ids;
    };
    // The keyword is looked for in name, address and remark, and the group narrows the result
    // further: "Web" finds b by its remark and d by its name, and with group g2 just d remains.
    const std::vector<Case> cases = {
        {"", "", {"b", "c", "d", "a"}},
        {"g1", "", {"b", "a"}},
        {"", "Web", {"b", "d"}},      // case-sensitive; "b" only by its remark
        {"", "web", {"a"}},
        {"", "192.168", {"c"}},       // the address
        {"g2", "Web", {"d"}},
        {"g3", "", {}},
        {"", "cache", {"b"}},
        {"", "absent", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.groupId) + "/" + c.keyword);
        const auto found = hosts.fetchHostByGroupIdAndKeyword(c.groupId, c.keyword);
        ASSERT_TRUE(found.ok());
        EXPECT_EQ(idsByOrder(found.value()), c.ids);
    }
}

// The transliterator reads one character at a time: names keep their own blanks, and a
// character with several readings gets the one ICU gives it, not a phrase dictionary's.
TEST_F(HostGroupTest, SortKeyIsLowerCasePinyin)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"alpha", "alpha"},
        {"Beta", "beta"},
        {"运维", "yunwei"},
        {"测试 组", "ceshi zu"},       // the blank is the name's own
        {"Web服务器A组", "webfuwuqiazu"},
        {"開發環境", "kaifahuanjing"}, // traditional characters
        {"生产-01", "shengchan-01"},
        {"银行", "yinxing"},           // a phrase dictionary reads "yinhang"
        {"", ""},
    };
    for (const auto &[name, key] : cases)
        EXPECT_EQ(GroupState::getSortKey(name), key) << name.toStdString();
}

TEST_F(HostGroupTest, SortKeyWithoutTransliteratorIsThePlainName)
{
    // An unknown transliterator id leaves no conversion to pinyin. The key then falls back to
    // lower case, with the Chinese characters and the blank kept.
    const PinyinSortKey missing("No-Such-Transliterator");
    EXPECT_EQ(missing.keyOf(QStringLiteral("运维 Web组")), QStringLiteral("运维 web组"));
}

TEST_F(HostGroupTest, GroupsAreListedByTheirSortKey)
{
    GroupServiceLogic &groups = start<GroupServiceLogic>();
    // Stored out of order on purpose of the check: the keys are yunwei, beta, alpha and ceshi,
    // which sort to alpha, beta, ceshi, yunwei.
    const std::vector<std::pair<const char *, const char *>> stored = {
        {"1", "运维"}, {"2", "Beta"}, {"3", "alpha"}, {"4", "测试"}};
    for (const auto &[id, name] : stored) {
        auto group = std::make_shared<GroupModel>();
        group->id = id;
        group->name = name;
        ASSERT_TRUE(isOk(wait([&](auto done) { groups.addGroup(group, done); })));
    }
    QStringList names;
    // The names are taken in the order of the state and not sorted here, so the repository itself
    // must have placed them.
    for (const auto &group : groups.state.groups.value())
        names.append(group->name);
    EXPECT_EQ(names, QStringList({"alpha", "Beta", "测试", "运维"}));
}

// The group repository brings the host repository with it, and deleting a group or a key
// leaves the hosts that name them alone.
TEST_F(HostGroupTest, DeletingAGroupLeavesItsHosts)
{
    GroupServiceLogic &groups = start<GroupServiceLogic>();
    // No host repository was started in this test; find yields a null pointer if starting the
    // group repository did not register one.
    HostServiceLogic *hosts = Locator::find<HostServiceLogic>();
    ASSERT_NE(hosts, nullptr);
    auto group = std::make_shared<GroupModel>();
    group->id = QStringLiteral("g");
    ASSERT_TRUE(isOk(wait([&](auto done) { groups.addGroup(group, done); })));
    auto host = std::make_shared<HostModel>();
    host->id = QStringLiteral("h");
    host->groupId = QStringLiteral("g");
    ASSERT_TRUE(isOk(wait([&](auto done) { hosts->addHost(host, done); })));
    ASSERT_TRUE(isOk(wait([&](auto done) { groups.deleteGroup("g", done); })));
    EXPECT_TRUE(groups.state.groups.value().isEmpty());
    ASSERT_EQ(hosts->state.hosts.size(), 1);
    // The host still names group "g", although that group no longer exists.
    EXPECT_EQ(hosts->getHostById("h")->groupId, "g");
}
