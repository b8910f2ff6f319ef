/*
 * Drives the host list page through its widgets, with key presses and mouse clicks, and checks the
 * rows, the count line, the empty view, the toolbar and the toasts. The widgets pass each input to
 * `HostsLogic`, which holds the filter and the search text, and the page shows what follows from
 * that state. Because the state lives outside the page, a test can open a second page and see what
 * carries over.
 */
#include "view/desktop/hosts/page/hosts_page.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/logic/config/config_service_logic.h"
#include "hosts_page_fixture.h"
#include "view/common/lottie_view.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/hosts/page/filter_button.h"
#include "view/desktop/hosts/page/host_empty.h"
#include "view/desktop/hosts/page/hosts_table.h"
#include "view/desktop/hosts/page/search_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class HostsPageTest : public HostsPageFixture
{
protected:
    // As a user does it: arrow keys on the drop-down until the group is the current item.
    void chooseGroup(const QString &groupId)
    {
        QComboBox *groups = page->searchBar()->groups();
        const int target = groups->findData(groupId);
        // `findData` gives -1 for a group the drop-down does not offer; without this stop the loop
        // below would press Up towards an index that keys cannot reach.
        ASSERT_GE(target, 0) << groupId.toStdString();
        while (groups->currentIndex() != target)
            QTest::keyClick(groups, groups->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }

    void typeSearch(const QString &text)
    {
        QLineEdit *search = page->searchBar()->search();
        // Selecting everything and deleting it clears the field even when `text` is empty, in
        // which case no further key is sent.
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Delete);
        QTest::keyClicks(search, text);
    }
};

TEST_F(HostsPageTest, RowsFollowTheChosenGroupAndTheTypedSearch)
{
    storeGroup(QStringLiteral("g1"), QStringLiteral("web"), QStringLiteral("FF4CAF50"));
    storeGroup(QStringLiteral("g2"), QStringLiteral("db"), QStringLiteral("80F44336"));
    storeHost(QStringLiteral("a"), QStringLiteral("web-1"), QStringLiteral("g1"));
    storeHost(QStringLiteral("b"), QStringLiteral("db-1"), QStringLiteral("g2"), QStringLiteral("holds web cache"));
    storeHost(QStringLiteral("c"), QStringLiteral("Web-2"), QStringLiteral("gone"), std::nullopt,
              QStringLiteral("192.168.7.7"));
    openPage();
    EXPECT_EQ(page->searchBar()->groups()->currentText(), QStringLiteral("全部分组"));
    // The two stored groups plus the entry for all groups. The group "gone" of host `c` is not
    // stored, so it has no entry and `c` can be reached only through "all".
    EXPECT_EQ(page->searchBar()->groups()->count(), 3);
    // Each step is one choice or one typing, as a user goes; the filtering itself is the logic's.
    const struct
    {
        const char *group;
        const char *search;
        QStringList expected;
    } steps[] = {
        {"g2", "", {"b"}},
        {"all", " web  ", {"a", "b"}},
        {"g1", " web  ", {"a"}},
        {"g1", "cache", {}},
        {"all", "", {"a", "b", "c"}},
    };
    for (const auto &c : steps) {
        chooseGroup(QString::fromUtf8(c.group));
        typeSearch(QString::fromUtf8(c.search));
        QStringList ids = rowIds();
        // Only which rows are shown matters here, not their order.
        ids.sort();
        EXPECT_EQ(ids, c.expected) << c.group << " / '" << c.search << "'";
        EXPECT_EQ(logic->state().groupFilter.value(), QString::fromUtf8(c.group));
        // A filter that matches nothing still shows the table, and the count of every host.
        EXPECT_TRUE(page->showsTable());
        EXPECT_EQ(page->countLine()->text(), QStringLiteral("当前共 3 台主机"));
    }
}

TEST_F(HostsPageTest, ARebuiltPageShowsTheFilterAndTheSearchLeftBefore)
{
    storeGroup(QStringLiteral("g1"), QStringLiteral("web"), QStringLiteral("FF4CAF50"));
    storeHost(QStringLiteral("a"), QStringLiteral("web-1"), QStringLiteral("g1"));
    // `b` matches the search but has no group, so the second page can leave it out only if the
    // group filter was applied along with the text.
    storeHost(QStringLiteral("b"), QStringLiteral("web-2"));
    openPage();
    chooseGroup(QStringLiteral("g1"));
    typeSearch(QStringLiteral("web"));
    // Replaces the page with a new one; the logic stays, and the new widgets have to take their
    // values from it.
    openPage();
    EXPECT_EQ(page->searchBar()->groups()->currentText(), QStringLiteral("web"));
    EXPECT_EQ(page->searchBar()->search()->text(), QStringLiteral("web"));
    EXPECT_EQ(rowIds(), QStringList({"a"}));
}

TEST_F(HostsPageTest, EmptyStoreShowsTheNoHostAnimationUntilAHostIsAdded)
{
    openPage();
    EXPECT_FALSE(page->showsTable());
    EXPECT_EQ(page->countLine()->text(), QStringLiteral("当前共 0 台主机"));
    LottieView *shown = page->emptyView()->animation();
    ASSERT_TRUE(shown->isLoaded());
    EXPECT_TRUE(shown->isPlaying());
    EXPECT_EQ(shown->size(), QSize(300, 300));
    const QSize size(64, 64);
    // The view does not tell which file it plays, so the same frame is rendered from both
    // candidate animations and compared: it must equal the one for no hosts and differ from the
    // normal one.
    EXPECT_EQ(shown->renderFrame(10, size), LottieView(QStringLiteral(":/static/img/not_host.json")).renderFrame(10, size));
    EXPECT_NE(shown->renderFrame(10, size),
              LottieView(QStringLiteral(":/static/img/normal_host.json")).renderFrame(10, size));

    // The page stays open and is not told about the new host; it has to switch to the table by
    // following the store.
    storeHost(QStringLiteral("a"), QStringLiteral("web-1"));
    EXPECT_TRUE(page->showsTable());
    EXPECT_EQ(rowIds(), QStringList({"a"}));
    EXPECT_EQ(page->countLine()->text(), QStringLiteral("当前共 1 台主机"));
}

TEST_F(HostsPageTest, ToolbarRunsTheSyncAndRestoreActions)
{
    openPage();
    // Two clicks on one button and one on the other, so swapped actions would show in the counts.
    QTest::mouseClick(page->toolbar()->syncButton(), Qt::LeftButton);
    QTest::mouseClick(page->toolbar()->syncButton(), Qt::LeftButton);
    QTest::mouseClick(page->toolbar()->restoreButton(), Qt::LeftButton);
    EXPECT_EQ(syncs, 2);
    EXPECT_EQ(restores, 1);
    EXPECT_TRUE(connected.isEmpty());
}

TEST_F(HostsPageTest, StoredAutoSyncShowsItsToastOncePerChange)
{
    QStringList toasts;
    // The handler refers to the local `toasts` and outlives this test unless it is reset, which
    // the last line does.
    Toast::setHandler([&](const QString &title, const QString &, Toast::Kind kind, int) {
        toasts.append(title);
        EXPECT_EQ(kind, Toast::Kind::Success);
    });
    ConfigServiceLogic &configs = Locator::get<ConfigServiceLogic>();
    // The setting is stored before the first page opens, so the toast comes from a value the page
    // finds and not from a change it witnesses.
    ASSERT_TRUE(wait([&](StoreBox::Done done) { configs.updateConfig(QStringLiteral("open_sync"), true, done); }).ok());
    openPage();
    EXPECT_EQ(toasts, QStringList({"自动同步已开启"}));
    // The value has not changed, so a new page has nothing to say.
    openPage();
    EXPECT_EQ(toasts.size(), 1);
    // One page instance says it at most twice.
    for (int round = 0; round < 3; ++round) {
        // Going through false makes each true a real change. The current page speaks in the first
        // two rounds and is silent in the third: one toast from the first page plus two gives
        // three.
        logic->state().autoSync.set(false);
        logic->state().autoSync.set(true);
    }
    EXPECT_EQ(toasts.size(), 3);
    Toast::setHandler({});
}

} // namespace
