/*
 * Covers quick connect in three layers: the list that groups, searches and badges hosts, the model
 * that turns the groups into rows with headings, and the widget that joins both to a search field
 * and a click. The first two run on hosts built in memory. The widget test stores real hosts,
 * catches connections through a hook on the host list logic and catches toasts through a replaced
 * handler.
 */
#include "../../hosts/hosts_fixture.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/logic/config/config_service_logic.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/term/page/fast_connect_list.h"
#include "view/desktop/term/page/fast_connect_model.h"
#include "view/desktop/term/page/fast_connect_widget.h"

#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using HostPtr = FastConnectList::HostPtr;

HostPtr host(const QString &id, const QString &name, std::optional<QDateTime> last = std::nullopt, QString address = QStringLiteral("10.0.0.1"),
             std::optional<QString> remark = std::nullopt)
{
    auto made = std::make_shared<HostModel>();
    made->id = id;
    made->name = name;
    made->ipAddress = std::move(address);
    made->lastConnection = last;
    made->remark = std::move(remark);
    return made;
}

QStringList ids(const QList<HostPtr> &hosts)
{
    QStringList found;
    for (const HostPtr &each : hosts)
        found.append(each->id);
    return found;
}

QStringList rows(const FastConnectModel &model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.index(row).data().toString());
    return shown;
}

} // namespace

// Twelve hosts have a connection time and two have none. Ten fit into the recent group, newest
// first, so h2 and h1 fall to the others, which keep the order of the list.
TEST(FastConnectListTest, TenNewestAreRecentAndTheSearchNarrowsBothGroups)
{
    QList<HostPtr> hosts;
    const QDateTime base(QDate(2025, 3, 7), QTime(9, 5));
    // Connected one hour apart in list order: h1 the oldest, h12 the newest.
    for (int i = 1; i <= 12; ++i)
        hosts.append(host(QStringLiteral("h%1").arg(i), QStringLiteral("node%1").arg(i), base.addSecs(3600 * i)));
    hosts.append(host(QStringLiteral("web"), QStringLiteral("Web-Front")));
    hosts.append(host(QStringLiteral("db"), QString(), std::nullopt, QStringLiteral("10.9.9.9"), QStringLiteral("主库 WEBHOOK")));

    const FastConnectList::Groups all = FastConnectList::build(hosts, QString());
    EXPECT_EQ(ids(all.recent), (QStringList{"h12", "h11", "h10", "h9", "h8", "h7", "h6", "h5", "h4", "h3"}));
    EXPECT_EQ(ids(all.others), (QStringList{"h1", "h2", "web", "db"}));

    // The keyword is trimmed and matched without regard to case against name, address and remark:
    // "  WEB " finds db only through its remark. "node1" matches nodes 1, 10, 11 and 12, yet h1
    // stays among the others, so the ten newest are chosen before the search narrows them. "web
    // front" finds nothing, since the hyphen in "Web-Front" is not a space.
    const struct
    {
        const char *keyword;
        QStringList recent;
        QStringList others;
    } searches[] = {
        {"  WEB ", {}, {"web", "db"}},
        {"node1", {"h12", "h11", "h10"}, {"h1"}},
        {"10.9", {}, {"db"}},
        {"主库", {}, {"db"}},
        {"web front", {}, {}},
    };
    for (const auto &s : searches) {
        // The keywords are UTF-8 literals, Chinese included, so they are decoded as such.
        const FastConnectList::Groups found = FastConnectList::build(hosts, QString::fromUtf8(s.keyword));
        EXPECT_EQ(ids(found.recent), s.recent) << s.keyword;
        EXPECT_EQ(ids(found.others), s.others) << s.keyword;
    }

    FastConnectModel model;
    model.setGroups(FastConnectList::build(hosts, QStringLiteral("web")));
    // Row 0 is the heading. No recent host matches "web", so that group adds no heading of its
    // own, and the host without a name shows its address as the title.
    EXPECT_EQ(rows(model), (QStringList{"全部主机", "Web-Front", "10.9.9.9"}));
    EXPECT_EQ(model.index(2).data(FastConnectModel::SubtitleRole).toString(), QStringLiteral("IP: 10.9.9.9｜无记录"));
    // The badge comes from the empty name, not from the address shown in its place.
    EXPECT_EQ(model.index(2).data(FastConnectModel::BadgeRole).toString(), QStringLiteral("?"));
    model.setGroups(FastConnectList::build(hosts, QStringLiteral("node1")));
    EXPECT_EQ(rows(model).first(), QStringLiteral("最近连接"));
    // Row 1 is h12, the newest: 09:05 plus twelve hours gives 21:05.
    EXPECT_EQ(model.index(1).data(FastConnectModel::SubtitleRole).toString(), QStringLiteral("IP: 10.0.0.1｜2025-03-07 21:05"));
    model.setGroups(FastConnectList::build({}, QString()));
    EXPECT_EQ(model.rowCount(), 0);
}

// The fourth and fifth names begin with a character outside the basic plane, which takes two
// QChars. Taking only the first QChar would leave half a surrogate pair, and the upper case has to
// be formed from the whole code point.
TEST(FastConnectListTest, BadgeIsTheFirstCodePointInUpperCase)
{
    const struct
    {
        QString name;
        QString badge;
    } cases[] = {
        {QStringLiteral("web"), QStringLiteral("W")},
        {QString(), QStringLiteral("?")},
        {QStringLiteral("éa"), QStringLiteral("É")},
        {QStringLiteral("😀 box"), QStringLiteral("😀")},
        {QStringLiteral("𐐨x"), QStringLiteral("𐐀")},
        {QStringLiteral("服务器"), QStringLiteral("服")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FastConnectList::badgeOf(c.name), c.badge) << c.name.toStdString();
}

class FastConnectWidgetTest : public HostsFixture
{
};

TEST_F(FastConnectWidgetTest, TypingFiltersAndAClickConnectsThroughTheHostList)
{
    start<ConfigServiceLogic>();
    QStringList connected;
    HostsLogic::Hooks hooks;
    // Records the id in place of opening a session, so the test sees which host the click reached.
    hooks.connect = [&](HostsLogic::Ptr opened) { connected.append(opened->id); };
    Locator::put<HostsLogic>(std::move(hooks));
    QList<std::tuple<QString, QString, QString>> toasts;
    Toast::setHandler([&](const QString &title, const QString &message, Toast::Kind, int) { toasts.append({title, message, {}}); });

    FastConnectWidget widget;
    widget.resize(380, 500);
    widget.show();
    EXPECT_EQ(widget.model()->rowCount(), 0);
    // Stored while the widget is already on show: the rows must follow the store without a rebuild
    // of the widget.
    storeHost(QStringLiteral("a"), QStringLiteral("alpha"));
    storeHost(QStringLiteral("b"), QStringLiteral("beta"), {}, QStringLiteral("备注"));
    EXPECT_EQ(rows(*widget.model()), (QStringList{"全部主机", "alpha", "beta"}));
    QTest::keyClicks(widget.searchField(), QStringLiteral("BET"));
    EXPECT_EQ(rows(*widget.model()), (QStringList{"全部主机", "beta"}));

    // Row 0 is the heading, so row 1 is beta, the one host left by the filter. visualRect()
    // answers in viewport coordinates, which is why the click goes to the viewport and not to the
    // list.
    const QRect card = widget.hostList()->visualRect(widget.model()->index(1));
    QTest::mouseClick(widget.hostList()->viewport(), Qt::LeftButton, {}, card.center());
    EXPECT_EQ(connected, QStringList{"b"});
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(std::get<0>(toasts.at(0)), QStringLiteral("连接"));
    EXPECT_EQ(std::get<1>(toasts.at(0)), QStringLiteral("正在连接 beta..."));
    // A heading is no host.
    widget.connectRow(0);
    EXPECT_EQ(connected.size(), 1);
    // The handler holds a reference to the local list of toasts, so it must not stay installed
    // after this test.
    Toast::setHandler({});
}
