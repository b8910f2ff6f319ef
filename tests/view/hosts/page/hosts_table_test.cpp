/*
 * Tests the table of hosts at the level of its rows: ticking and connecting together, clicking a
 * row, the text and colour of the cells, measuring latencies again and deleting after a question.
 * Input goes in through the real widgets and comes out in the recorded connections, the row ids or
 * the cell texts. One test removes the connect recorder to follow a batch as far as the terminal
 * sessions.
 */
#include "view/desktop/hosts/page/hosts_table.h"

#include "core/common/locator.h"
#include "core/session/session_services.h"
#include "hosts_page_fixture.h"
#include "view/look/custom_app_theme.h"
#include "view/look/icon_button.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/hosts/page/batch_connect_button.h"
#include "view/desktop/hosts/page/elided_label.h"
#include "view/desktop/hosts/page/group_cell.h"
#include "view/desktop/hosts/page/host_delete_dialog.h"
#include "view/desktop/hosts/page/host_row.h"
#include "view/desktop/hosts/page/hosts_page.h"
#include "view/desktop/hosts/page/hosts_table_header.h"
#include "view/desktop/hosts/page/ping_cell.h"
#include "view/desktop/term/term_logic.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

class HostsTableTest : public HostsPageFixture
{
protected:
    // The row is looked up by host id on each call, so a test need not hold a pointer while the
    // table changes.
    HostRow &rowOf(const char *id)
    {
        HostRow *found = row(QString::fromUtf8(id));
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }

    // Left to right: name, address, remark, last connection, latency, group; with the
    // tooltips of the address and remark.
    QStringList cellTexts(const char *id)
    {
        QStringList texts;
        for (const ElidedLabel *label : rowOf(id).findChildren<ElidedLabel *>())
            texts.append(label->text());
        // The positions count on the labels being created from left to right: index 1 is the
        // address and index 2 the remark. Their tooltips follow the six texts, which makes eight
        // entries in all.
        const QList<ElidedLabel *> labels = rowOf(id).findChildren<ElidedLabel *>();
        texts.append(labels.at(1)->toolTip());
        texts.append(labels.at(2)->toolTip());
        return texts;
    }

    void change(const char *id, const std::function<void(HostModel &)> &edit)
    {
        // Edits a copy, since the service hands out a shared object; changing that one directly
        // would alter the stored host before the update is made.
        auto host = std::make_shared<HostModel>(*hosts->getHostById(QString::fromUtf8(id)));
        edit(*host);
        ASSERT_TRUE(wait([&](StoreBox::Done done) { hosts->updateHost(host, done); }).ok());
    }
};

TEST_F(HostsTableTest, TickedHostsConnectInTickOrderAndTheButtonGoes)
{
    for (const char *id : {"a", "b", "c"})
        storeHost(QString::fromUtf8(id), QString::fromUtf8(id));
    openPage();
    BatchConnectButton *batch = page->table()->batchButton();
    EXPECT_FALSE(batch->isVisible());
    // The ticking order differs from the order in which the hosts were stored, so connecting by
    // row order would fail the comparison below.
    for (const char *id : {"b", "a", "c"})
        QTest::mouseClick(rowOf(id).tickBox(), Qt::LeftButton);
    ASSERT_TRUE(batch->isVisible());
    EXPECT_EQ(batch->toolTip(), QStringLiteral("批量连接"));
    // Ticking is not a click on the row.
    EXPECT_TRUE(connected.isEmpty());

    QTest::mouseClick(batch, Qt::LeftButton);

    EXPECT_EQ(connected, QStringList({"b", "a", "c"}));
    EXPECT_FALSE(batch->isVisible());
    // Connecting also clears the ticks, and the rows have to follow.
    for (const char *id : {"a", "b", "c"})
        EXPECT_FALSE(rowOf(id).tickBox()->isChecked()) << id;
}

TEST_F(HostsTableTest, BatchConnectOpensOneSessionPerTickedHostInTickOrder)
{
    // Sessions to a port that refuses: only their order in the pane matters here.
    QTcpServer closed;
    // Listening lets the system pick a free port; closing straight away leaves a port number where
    // nobody answers, so the sessions are refused quickly and without a network.
    closed.listen(QHostAddress::LocalHost);
    const quint16 refusing = closed.serverPort();
    closed.close();
    for (const char *id : {"a", "b", "c"}) {
        storeHost(QString::fromUtf8(id), QString::fromUtf8(id));
        // `storeHost()` takes no port, so address and port are set by a second write.
        change(id, [&](HostModel &host) {
            host.ipAddress = QStringLiteral("127.0.0.1");
            host.port = refusing;
        });
    }
    QTemporaryDir keys;
    // The known hosts file is placed in a temporary folder, away from the user's own.
    Locator::put<SessionServices>(keys.filePath(QStringLiteral("known_hosts")));
    // With the recorder removed, connecting goes the real way and creates terminals in
    // `TermLogic`.
    logic->hooks.connect = {};
    openPage();
    for (const char *id : {"c", "a", "b"})
        QTest::mouseClick(rowOf(id).tickBox(), Qt::LeftButton);

    QTest::mouseClick(page->table()->batchButton(), Qt::LeftButton);

    TermLogic &terms = Locator::get<TermLogic>();
    QStringList opened;
    for (const QString &id : terms.state.mainTerms.ids())
        opened.append(terms.state.mainTerms.find(id)->host->id);
    EXPECT_EQ(opened, QStringList({"c", "a", "b"}));
    // The sessions are closed while the temporary folder still exists, so none is left over for
    // the next test.
    for (const QString &id : terms.state.mainTerms.ids())
        terms.closeTerm(id);
}

TEST_F(HostsTableTest, ClickOnARowConnectsItsHost)
{
    storeHost(QStringLiteral("a"), QStringLiteral("a"));
    storeHost(QStringLiteral("b"), QStringLiteral("b"));
    openPage();
    // The second row is clicked, so a table that connected its first host regardless would be
    // noticed.
    HostRow &second = rowOf("b");
    QTest::mouseClick(&second, Qt::LeftButton, {}, second.rect().center());
    EXPECT_EQ(connected, QStringList({"b"}));
}

TEST_F(HostsTableTest, CellsShowAddressRemarkTimeAndGroupAndTheEyeMasksAddresses)
{
    storeGroup(QStringLiteral("g1"), QStringLiteral("web"), QStringLiteral("80F44336"));
    storeHost(QStringLiteral("w"), QStringLiteral("web-1"), QStringLiteral("g1"), QStringLiteral("front"),
              QStringLiteral("10.0.0.5"));
    // `s` covers the fallbacks: an empty remark is shown as "-", and a group id that is not stored
    // gets the default name and the primary colour.
    storeHost(QStringLiteral("s"), QStringLiteral("console"), QStringLiteral("deleted-group"), QString(),
              QStringLiteral("10.0.0.6"));
    change("w", [](HostModel &host) { host.lastConnection = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)); });
    // Type 1 makes the address cell show a fixed serial label in place of 10.0.0.6. As this is no
    // address, the eye leaves it unmasked.
    change("s", [](HostModel &host) { host.hostType = 1; });
    openPage();
    // The two hosts have different addresses, so two cache entries mean that both latency cells
    // have their value before the texts are compared.
    ASSERT_TRUE(waitUntil([&] { return logic->state().pingByAddress.value().size() == 2; }));
    const struct
    {
        bool hidden;
        const char *id;
        QStringList expected;
    } cases[] = {
        {false, "w", {"web-1", "10.0.0.5", "front", "2024-03-05 07:08", "7 ms", "web", "10.0.0.5", "front"}},
        {false, "s", {"console", "🖨️ Serial串口", "-", "-", "7 ms", "默认", "🖨️ Serial串口", "-"}},
        {true, "w", {"web-1", "***", "front", "2024-03-05 07:08", "7 ms", "web", "***", "front"}},
        {true, "s", {"console", "🖨️ Serial串口", "-", "-", "7 ms", "默认", "🖨️ Serial串口", "-"}},
    };
    for (const auto &c : cases) {
        // The eye is a toggle, so it is clicked only when the state differs from the case: once in
        // the whole table, before the third case. Masking has to reach the tooltip as well, or
        // hovering would reveal the address.
        if (logic->state().hideAddress.value() != c.hidden)
            QTest::mouseClick(page->table()->header()->eyeButton(), Qt::LeftButton);
        EXPECT_EQ(cellTexts(c.id), c.expected) << c.id << (c.hidden ? " hidden" : "");
    }
    // The stored colour text begins with its alpha part, 80, and the dot has to keep it.
    EXPECT_EQ(rowOf("w").findChild<GroupCell *>()->dotColor(), QColor::fromRgba(0x80F44336));
    EXPECT_EQ(rowOf("s").findChild<GroupCell *>()->dotColor(), QColor::fromRgba(CustomAppTheme::kPrimary));
    EXPECT_EQ(rowOf("w").editButton()->toolTip(), QStringLiteral("编辑"));
    EXPECT_EQ(rowOf("w").deleteButton()->toolTip(), QStringLiteral("删除"));
}

TEST_F(HostsTableTest, RefreshIconMeasuresEveryListedAddressAgain)
{
    // `a` and `b` share an address and therefore one cache entry, and both rows have to show the
    // new value after a refresh.
    storeHost(QStringLiteral("a"), QStringLiteral("a"), {}, std::nullopt, QStringLiteral("10.0.0.7"));
    storeHost(QStringLiteral("b"), QStringLiteral("b"), {}, std::nullopt, QStringLiteral("10.0.0.7"));
    storeHost(QStringLiteral("c"), QStringLiteral("c"), {}, std::nullopt, QStringLiteral("10.0.0.8"));
    openPage();
    const auto latencies = [&] {
        return QStringList{rowOf("a").findChild<PingCell *>()->text(), rowOf("b").findChild<PingCell *>()->text(),
                           rowOf("c").findChild<PingCell *>()->text()};
    };
    // The first round must be over before the reply changes; otherwise 150 could come from a
    // measurement that was still pending and not from the refresh.
    ASSERT_TRUE(waitUntil([&] { return latencies() == QStringList({"7 ms", "7 ms", "7 ms"}); }));
    setReplyMs(QStringLiteral("150.2"));
    QTest::mouseClick(page->table()->header()->refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return latencies() == QStringList({"150 ms", "150 ms", "150 ms"}); }))
        << latencies().join(' ').toStdString();
    EXPECT_EQ(rowOf("c").findChild<PingCell *>()->textColor(), QColor::fromRgba(CustomAppTheme::kRed));
}

TEST_F(HostsTableTest, ConfirmedDeleteRemovesTheRowAndCancelKeepsIt)
{
    storeHost(QStringLiteral("a"), QStringLiteral("a"));
    storeHost(QStringLiteral("b"), QStringLiteral("b"));
    openPage();
    // Cancelling comes first, because the host must still exist for the confirmed round.
    for (const bool confirm : {false, true}) {
        QTest::mouseClick(rowOf("a").deleteButton(), Qt::LeftButton);
        // The dialog is looked up after the click has returned, so the button has to open it
        // without blocking; a dialog running its own event loop would hold the test inside the
        // click.
        auto *dialog = qobject_cast<HostDeleteDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("删除主机"));
        if (confirm)
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        else
            dialog->reject();
        // Lets the deletion and the update of the table finish before the rows are read.
        settle();
        EXPECT_EQ(rowIds(), confirm ? QStringList({"b"}) : QStringList({"a", "b"}));
    }
    // The delete button lies within the row, and pressing it must not count as a click that
    // connects.
    EXPECT_TRUE(connected.isEmpty());
}

} // namespace
