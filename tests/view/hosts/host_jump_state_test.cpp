/*
 * Checks the state behind a host's jump chain: searching the candidates, adding, removing and
 * dragging hops, and measuring latencies. `HostJumpState` works on an `AddState` form, so the
 * tests act on the state and read the resulting ids from `form.jumpHostIds`. That list may name
 * hosts that are not in the store, while `shownHops()` leaves them out, which is why the two are
 * compared separately.
 */
#include "view/desktop/hosts/host_jump_state.h"

#include "core/common/locator.h"
#include "hosts_fixture.h"
#include "view/desktop/hosts/add_state.h"
#include "view/desktop/hosts/hosts_logic.h"

#include <QStringList>

#include <memory>

namespace {

class HostJumpStateTest : public HostsFixture
{
protected:
    HostJumpStateTest()
    {
        // The search cases depend on these values: `a` and `b` differ in the case of one letter,
        // `c` has "web" only in its remark, and `d` is the one host whose address does not begin
        // with 10.0.0.
        storeHost(QStringLiteral("a"), QStringLiteral("web1"), {}, std::nullopt, QStringLiteral("10.0.0.1"));
        storeHost(QStringLiteral("b"), QStringLiteral("Web1"), {}, std::nullopt, QStringLiteral("10.0.0.2"));
        storeHost(QStringLiteral("c"), QStringLiteral("db"), {}, QStringLiteral("behind web"), QStringLiteral("10.0.0.3"));
        storeHost(QStringLiteral("d"), QStringLiteral("mail"), {}, std::nullopt, QStringLiteral("silent.mail"));
        jump = std::make_unique<HostJumpState>(form);
        settle();
    }

    static QStringList idsOf(const QList<HostJumpState::Ptr> &list)
    {
        QStringList ids;
        for (const auto &host : list)
            ids.append(host->id);
        return ids;
    }

    // `jump` writes its chain into this form, so the form is declared first and destroyed last.
    AddState form;
    std::unique_ptr<HostJumpState> jump;
};

TEST_F(HostJumpStateTest, OffersAllHostsAndSearchesCaseSensitiveUntrimmed)
{
    EXPECT_EQ(idsOf(jump->filteredHosts.value()), QStringList({"a", "b", "c", "d"}));
    // The blank in " web" is part of the keyword: it matches "behind web" in the remark of `c` but
    // not "web1", which has nothing in front of it.
    const struct
    {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"web", {"a", "c"}},
        {"Web", {"b"}},
        {" web", {"c"}},
        {"10.0.0.", {"a", "b", "c"}},
        {"", {"a", "b", "c", "d"}},
    };
    for (const auto &c : cases) {
        jump->search(QString::fromUtf8(c.text));
        EXPECT_EQ(idsOf(jump->filteredHosts.value()), c.expected) << "'" << c.text << "'";
    }
}

TEST_F(HostJumpStateTest, ChainTakesEachHostOnceAndHidesDeletedOnes)
{
    for (const char *id : {"c", "a", "c", "gone", "b"})
        jump->addHop(QString::fromUtf8(id));
    EXPECT_EQ(form.jumpHostIds.value(), QStringList({"c", "a", "gone", "b"}));
    EXPECT_EQ(idsOf(jump->shownHops()), QStringList({"c", "a", "b"}));
    jump->removeHop(QStringLiteral("a"));
    EXPECT_EQ(form.jumpHostIds.value(), QStringList({"c", "gone", "b"}));
}

TEST_F(HostJumpStateTest, DraggingMovesTheShownHopAndKeepsDeletedIdsInPlace)
{
    // `from` counts shown hops, and `to` is the gap to drop into, counted before the hop is taken
    // out: 0 to 3 puts `a` at the end, 0 to 2 puts it between `b` and `c`. With "gone" in the
    // chain, index 2 means `c`; the shown order becomes c, a, b and fills the places around
    // "gone", which stays second. An index past the end changes nothing.
    const struct
    {
        QStringList chain;
        int from;
        int to;
        QStringList expected;
    } cases[] = {
        {{"a", "b", "c"}, 0, 3, {"b", "c", "a"}},
        {{"a", "b", "c"}, 0, 2, {"b", "a", "c"}},
        {{"a", "b", "c"}, 2, 0, {"c", "a", "b"}},
        {{"a", "b", "c"}, 1, 1, {"a", "b", "c"}},
        {{"a", "gone", "b", "c"}, 2, 0, {"c", "gone", "a", "b"}},
        {{"a", "b"}, 5, 0, {"a", "b"}},
    };
    for (const auto &c : cases) {
        form.jumpHostIds.assign(c.chain);
        jump->moveHop(c.from, c.to);
        EXPECT_EQ(form.jumpHostIds.value(), c.expected) << c.chain.join(',').toStdString() << " " << c.from << "->" << c.to;
    }
}

TEST_F(HostJumpStateTest, HopCountWarnsFromFourHops)
{
    EXPECT_EQ(HostJumpState::hopCountText(3), QStringLiteral("    当前主机共 3 层跳板"));
    EXPECT_EQ(HostJumpState::hopCountText(4), QStringLiteral("    当前主机共 4 层跳板, 请注意延迟!"));
}

TEST_F(HostJumpStateTest, LatenciesGoToTheTabByIdNotToTheHostListCache)
{
    HostsLogic &list = Locator::put<HostsLogic>();
    const QList<HostJumpState::Ptr> stored = hosts->state.hosts.value();
    for (const auto &host : stored)
        jump->loadPing(host);
    ASSERT_TRUE(waitUntil([&] { return jump->pingById.value().size() == stored.size(); }));
    // The tool reports 7.8 ms, which is cut to 7, and the silent address of `d` is recorded as -1
    // rather than left out.
    const QHash<QString, int> &pings = jump->pingById.value();
    EXPECT_EQ(pings.value(QStringLiteral("a")), 7);
    EXPECT_EQ(pings.value(QStringLiteral("d")), -1);
    EXPECT_TRUE(list.state().pingByAddress.value().isEmpty());

    jump->addHop(QStringLiteral("a"));
    jump->removeHop(QStringLiteral("a"));
    EXPECT_FALSE(jump->pingById.value().contains(QStringLiteral("a")));
}

TEST_F(HostJumpStateTest, ResultAfterTheTabIsGoneIsDropped)
{
    // The host is fetched before the state is destroyed, so both probes ask for the same address.
    const HostJumpState::Ptr host = hosts->getHostById(QStringLiteral("a"));
    jump->loadPing(host);
    jump.reset();
    // A later tab's probe of the same address finishes after the dropped one.
    HostJumpState next(form);
    next.loadPing(host);
    ASSERT_TRUE(waitUntil([&] { return next.pingById.value().contains(QStringLiteral("a")); }));
}

} // namespace
