/*
 * Drives the whole shell page through the shared IndexLogic and checks which page, menu and width
 * result. Tests change the route or menuWidth in the logic's state, and the page reacts by
 * swapping its current page or animating the menu box. That state lives in the Locator and not in
 * the page, so it can be set before a page exists and has to be put back by hand when one test
 * builds several pages. Width changes need the event loop to run, hence the waiting helpers.
 */
#include "view/desktop/index/index_page.h"

#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/index/menu_area.h"
#include "view/desktop/index/page_navigator.h"
#include "view/desktop/menu/menu_page.h"
#include "view/desktop/setting/configs_page.h"
#include "view/index/shell_page_fixture.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

#include <memory>

namespace {

// The page is built by startPage() and not on set-up, so a test can store a route or a setting
// first and see what a starting page makes of it.
class IndexPageTest : public ShellPageFixture
{
protected:
    IndexPage &startPage()
    {
        page = std::make_unique<IndexPage>();
        page->resize(1300, 800);
        page->show();
        awaitNotice();
        return *page;
    }

    IndexState &index() { return Locator::getOrPut<IndexLogic>().state(); }
    void navigate(const char *route) { Locator::getOrPut<IndexLogic>().navigate(QString::fromUtf8(route)); }

    // The class of the page shown.
    QString shownTitle() const
    {
        QWidget *current = page->navigator()->currentPage();
        return current ? QString::fromLatin1(current->metaObject()->className()) : QString();
    }

    void setAutoCloseMenu(bool on)
    {
        ConfigServiceLogic &configs = Locator::getOrPut<ConfigServiceLogic>();
        settle();
        // ASSERT_TRUE returns from the enclosing function, so this helper has to be void, and a
        // failure here ends the helper and not the calling test.
        ASSERT_TRUE(wait([&](auto done) { configs.updateConfig(IndexPage::kAutoCloseMenuSetting, on, done); }).ok());
    }

    // Lets the menu width animation run out, noting whether the box passed through a width
    // strictly between the two ends.
    bool animatesTo(int width)
    {
        // The start width is read before any event is processed, so call this straight after
        // setting menuWidth.
        const int from = page->menuArea()->width();
        bool between = false;
        waitUntil([&] {
            const int now = page->menuArea()->width();
            // Going from 220 to 250, a width of 221 to 249 counts; a jump straight to 250 leaves
            // the flag false and the check fails.
            between = between || (now > std::min(from, width) && now < std::max(from, width));
            return now == width;
        });
        settle();
        // The width is read again after settling. This also catches a wait that timed out, whose
        // result is not looked at above.
        return between && page->menuArea()->width() == width;
    }

    std::unique_ptr<IndexPage> page;
};

// Unknown routes, the empty one and "/Setting" with its capital all lead to the host list, so
// matching is exact. The stored route still keeps the text it was given.
TEST_F(IndexPageTest, RoutesShowTheirPagesAndUnknownNamesTheHostList)
{
    startPage();
    EXPECT_EQ(shownTitle(), "HostsPage");
    EXPECT_EQ(page->menuArea()->width(), 220);

    const struct
    {
        const char *route;
        const char *title;
    } cases[] = {
        {"/term", "TermPage"},
        {"/note", "NotesPage"},
        {"/setting", "ConfigsPage"},
        {"/command_market", "CommandMarketPage"},
        {"/login", "LoginPage"},
        {"/hosts", "HostsPage"},
        {"/nowhere", "HostsPage"},
        {"/", "HostsPage"},
        {"/Setting", "HostsPage"},
        {"", "HostsPage"},
    };
    for (const auto &c : cases) {
        navigate(c.route);
        EXPECT_EQ(shownTitle(), QString::fromUtf8(c.title)) << c.route;
        EXPECT_EQ(index().route.value(), QString::fromUtf8(c.route));
    }
}

TEST_F(IndexPageTest, EveryNavigationBuildsAFreshPage)
{
    startPage();
    navigate("/setting");
    // The QPointer turns null when the widget is deleted, which lets the test watch the old page
    // go.
    QPointer<QWidget> first = page->navigator()->currentPage();
    navigate("/setting");
    QWidget *second = page->navigator()->currentPage();
    EXPECT_NE(first.data(), second);
    // The replaced page is deleted through the event queue, so its deferred deletion is delivered
    // here before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(page->navigator()->findChildren<ConfigsPage *>().size(), 1);
}

// A new page opens on the host list whatever route was stored, and it does not write its own route
// back over "/note".
TEST_F(IndexPageTest, ANavigationBeforeThePageExistsOnlyStoresTheRoute)
{
    navigate("/note");
    EXPECT_EQ(index().route.value(), "/note");
    startPage();
    EXPECT_EQ(shownTitle(), "HostsPage");
    EXPECT_EQ(index().route.value(), "/note");
}

// The page goes by the setting as it stood at its start: with false then true, the term page
// leaves the width at 220. The detour over "/note" shows that other pages leave the menu open even
// when the setting is on.
TEST_F(IndexPageTest, TheTermPageClosesTheMenuOnlyWhenTheSettingWasOnAtStart)
{
    const struct
    {
        bool atStart;
        bool later;
        double width;
    } cases[] = {
        {true, true, 0},
        {false, false, 220},
        {false, true, 220},
    };
    for (const auto &c : cases) {
        setAutoCloseMenu(c.atStart);
        startPage();
        settle();
        setAutoCloseMenu(c.later);
        navigate("/note");
        EXPECT_EQ(index().menuWidth.value(), 220);
        navigate("/term");
        EXPECT_EQ(index().menuWidth.value(), c.width) << c.atStart << c.later;
        // The logic outlives the page, so a width of 0 from the first case would otherwise carry
        // over into the next one.
        page.reset();
        index().menuWidth.set(220);
    }
}

// A change between two widths above zero resizes the same menu, while 0 removes it and a later
// width builds a new one.
TEST_F(IndexPageTest, MenuWidthChangesAnimateAndZeroReplacesTheMenu)
{
    startPage();
    QPointer<MenuPage> first = page->menuArea()->menu();
    ASSERT_TRUE(first);

    index().menuWidth.set(250);
    EXPECT_TRUE(animatesTo(250));
    EXPECT_EQ(page->menuArea()->menu(), first.data());
    EXPECT_EQ(first->width(), 250);

    index().menuWidth.set(0);
    // The menu fades out; it is gone once the box has shrunk.
    EXPECT_EQ(page->menuArea()->menu(), first.data());
    EXPECT_TRUE(animatesTo(0));
    EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(page->menuArea()->menu(), nullptr);

    // Counted before the width returns, so that the one extra request must come from the new menu
    // asking for its notice.
    const int requests = noticeRequests();
    index().menuWidth.set(220);
    ASSERT_NE(page->menuArea()->menu(), nullptr);
    EXPECT_TRUE(animatesTo(220));
    EXPECT_TRUE(waitUntil([&] { return noticeRequests() == requests + 1; }));
    settle();
}

TEST_F(IndexPageTest, AWidthGivenBackDuringTheFadeBringsAFreshMenuThatStays)
{
    startPage();
    QPointer<MenuPage> first = page->menuArea()->menu();
    index().menuWidth.set(0);
    // No event runs between the two settings, so the width comes back before the fade could make
    // any progress.
    index().menuWidth.set(220);
    MenuPage *second = page->menuArea()->menu();
    EXPECT_NE(second, first.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(waitUntil([&] { return page->menuArea()->width() == 220; }));
    settle();
    // Checked after settling, because the end of the first menu's fade must not take the second
    // menu with it.
    EXPECT_EQ(page->menuArea()->menu(), second);
    awaitNotice();
}

} // namespace
