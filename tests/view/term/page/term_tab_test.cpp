/*
 * Checks the tab strip of a pane on its own, without the page around it: scrolling and its arrows,
 * tab colours, the context menu, closing, the back button and the add button. Sessions are opened
 * through the fixture and the strip shows those of the pane number it was given. Effects are read
 * back from the shared session, index and menu state as well as from the widgets. Most sessions go
 * to a host that refuses them, since a tab needs no working connection.
 */
#include "view/term/page/term_page_fixture.h"

#include "core/common/locator.h"
#include "view/common/glass_dialog.h"
#include "view/look/custom_app_theme.h"
#include "view/look/icon_button.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/term/page/fast_connect_widget.h"
#include "view/desktop/term/page/term_tab.h"
#include "view/desktop/term/page/term_tab_item.h"
#include "view/desktop/term/term_logic.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kTermRoute = QStringLiteral("/term");
const QString kHostsRoute = QString::fromLatin1(IndexState::kHostsRoute);

} // namespace

class TermTabTest : public TermPageFixture
{
protected:
    TermTab *showStrip(int pane = TermState::kMainPane)
    {
        auto *strip = new TermTab(pane);
        show(strip);
        return strip;
    }

    // Ids come back in the order of opening, so the last one is the active session of that pane.
    QStringList openMany(int count, int pane = TermState::kMainPane)
    {
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids << open(deadHost, pane);
        frames();
        return ids;
    }

    // The entries of the menu the right click opened; the menu is closed again.
    static QStringList menuOf(TermTabItem *item)
    {
        QMenu *menu = openMenu(item);
        QStringList texts;
        // An empty list makes the caller's comparison fail instead of reading a menu that never
        // opened.
        if (!menu)
            return texts;
        for (const QAction *action : menu->actions())
            texts << action->text();
        menu->close();
        return texts;
    }

    static IndexState &index() { return Locator::get<IndexLogic>().state(); }
};

TEST_F(TermTabTest, WithFewTabsTheArrowsGoAfterTheFirstFrame)
{
    openMany(2);
    auto *strip = new TermTab(TermState::kMainPane);
    // Before the first layout the strip has no measured row, and it starts out as if it could
    // scroll right. The first frame corrects that once two tabs turn out to fit.
    EXPECT_TRUE(strip->canScrollRight.value());
    show(strip);

    EXPECT_FALSE(strip->canScrollLeft.value());
    EXPECT_FALSE(strip->canScrollRight.value());
    EXPECT_FALSE(strip->leftArrow()->isVisible());
    EXPECT_FALSE(strip->rightArrow()->isVisible());
    EXPECT_FALSE(strip->fade()->isEnabled());
    EXPECT_EQ(strip->items().size(), 2);
}

TEST_F(TermTabTest, ArrowsAndTheWheelScrollTheRowWithinItsEnds)
{
    struct Case
    {
        const char *name;
        // A negative start counts back from the end of the row: -40 means 40 pixels before the
        // maximum.
        int from;
        std::function<void(TermTab &)> act;
        // Takes the maximum as an argument because it is known only after the strip is laid out.
        std::function<int(int maximum)> to;
    };
    // The angle delta is 120 for one notch of a common mouse wheel, negative when it turns towards
    // the user.
    const auto wheel = [](TermTab &strip, int delta) {
        QWidget *viewport = strip.findChild<QScrollArea *>()->viewport();
        const QPointF at = viewport->rect().center();
        QWheelEvent event(at, viewport->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    // An arrow moves the row by 100 pixels, so 150 becomes 50, while 40 stops at 0. The wheel
    // moves it by its delta: 0 minus -120 gives 120, and 200 minus 120 gives 80.
    const QList<Case> cases{
        {"right arrow", 0, [](TermTab &s) { s.rightArrow()->click(); }, [](int) { return 100; }},
        {"left arrow", 150, [](TermTab &s) { s.leftArrow()->click(); }, [](int) { return 50; }},
        {"left arrow stops at the start", 40, [](TermTab &s) { s.leftArrow()->click(); }, [](int) { return 0; }},
        {"right arrow stops at the end", -40, [](TermTab &s) { s.rightArrow()->click(); }, [](int max) { return max; }},
        {"wheel towards the user", 0, [&](TermTab &s) { wheel(s, -120); }, [](int) { return 120; }},
        {"wheel away", 200, [&](TermTab &s) { wheel(s, 120); }, [](int) { return 80; }},
        {"wheel beside the row", 0, [](TermTab &s) {
             // Goes to the strip itself and not to the scroll area's viewport; the row must scroll
             // all the same.
             QWheelEvent event(QPointF(5, 5), s.mapToGlobal(QPointF(5, 5)), {}, {0, -120}, Qt::NoButton, {},
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(&s, &event);
         }, [](int) { return 120; }},
    };
    openMany(20);
    TermTab *strip = showStrip();
    QScrollBar *bar = strip->scrollBar();
    // Keeps the targets in the middle of the row, such as 120, well away from the end, so that
    // only the case meant to stop there does.
    ASSERT_GT(bar->maximum(), 400);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bar->setValue(c.from < 0 ? bar->maximum() + c.from : c.from);
        strip->safeUpdateScrollFade();
        frames();
        c.act(*strip);
        // The row glides to its target, so the position is read after the scroll time has passed.
        frames(TermTab::kScrollMs + 100);
        EXPECT_EQ(bar->value(), c.to(bar->maximum()));
        // An arrow shows only when more than the slack is left to scroll on its side, so a row
        // resting a pixel or so off its end need not bring it back.
        EXPECT_EQ(strip->leftArrow()->isVisible(), bar->value() > TermTab::kFadeSlack);
        EXPECT_EQ(strip->rightArrow()->isVisible(), bar->value() < bar->maximum() - TermTab::kFadeSlack);
    }
}

TEST_F(TermTabTest, TheActiveTabIsScrolledIntoView)
{
    const QStringList ids = openMany(20);
    TermTab *strip = showStrip();
    QWidget *viewport = strip->findChild<QScrollArea *>()->viewport();
    const auto inView = [&](const QString &id) {
        const TermTabItem *tab = tabOf(*strip, id);
        // Mapping into the viewport takes the scroll position into account. The tab has to lie
        // inside as a whole; one cut off at the edge does not count.
        const QRect shown(tab->mapTo(viewport, QPoint(0, 0)), tab->size());
        return viewport->rect().contains(shown);
    };
    ASSERT_GT(strip->scrollBar()->maximum(), 0);
    EXPECT_TRUE(inView(ids.last())) << "the newest tab is active when the strip opens";
    // Jumps from the end to the start, to the middle, back to the end and near the start again, so
    // the row has to move in both directions.
    for (const QString &id : {ids.first(), ids[10], ids.last(), ids[3]}) {
        state().activeMainKey.set(id);
        frames();
        EXPECT_TRUE(inView(id)) << ids.indexOf(id);
    }
    // A new session becomes the active one, so its tab must come into view without the key being
    // set here.
    const QString added = open(deadHost);
    frames();
    EXPECT_TRUE(inView(added));
    EXPECT_TRUE(strip->leftArrow()->isVisible());
}

TEST_F(TermTabTest, AFailedSessionShowsItsNameInRedAlsoWhenActive)
{
    // The healthy tab needs a session that really connects, hence a running server beside the dead
    // host.
    SshdFixture sshd;
    ASSERT_TRUE(sshd.start().ok());
    const QString live = open(storeHost(sshd, QStringLiteral("live")));
    const QString dead = open(deadHost);
    TermTab *strip = showStrip();
    // Both sessions must have reached their final state before colours are compared: one refused,
    // the other with a shell.
    ASSERT_TRUE(failed(dead));
    ASSERT_TRUE(waitFor([&] { return state().mainTerms.find(live)->hasShell; }));
    const QColor red = QColor::fromRgba(CustomAppTheme::kRed);

    for (const QString &active : {dead, live}) {
        state().activeMainKey.set(active);
        // Long enough for the colour animation, which would otherwise be caught between two
        // colours.
        frames(kHoverSettleMs);
        EXPECT_EQ(tabOf(*strip, dead)->textColor(), red) << (active == dead ? "active" : "inactive");
    }
    // The loop ended with the live session active, so this is the colour of an active tab that did
    // not fail.
    EXPECT_EQ(tabOf(*strip, live)->textColor(), QColor(Qt::white));
}

TEST_F(TermTabTest, TheSplitPaneOffersOnlyClose)
{
    struct Case
    {
        int pane;
        QStringList entries;
    };
    const QList<Case> cases{
        {TermState::kMainPane, {"关闭", "关闭其他标签", "复制为新标签", "复制IP地址", "分屏到右侧"}},
        {TermState::kSplitPane, {"关闭"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pane);
        const QString id = openMany(1, c.pane).first();
        // Lives for one case only and stays outside the fixture's window, so its size is set by
        // hand below.
        auto strip = std::make_unique<TermTab>(c.pane);
        strip->resize(kWindowWidth, TermTab::kHeight);
        strip->show();
        frames();
        EXPECT_EQ(menuOf(tabOf(*strip, id)), c.entries);
    }
}

TEST_F(TermTabTest, CopyingTheAddressPutsItOnTheClipboardAndChangesNothingElse)
{
    const QStringList ids = openMany(2);
    TermTab *strip = showStrip();
    // Cleared first, so that text from elsewhere cannot pass for the copied address.
    QGuiApplication::clipboard()->clear();

    choose(tabOf(*strip, ids.first()), QStringLiteral("复制IP地址"));

    EXPECT_EQ(QGuiApplication::clipboard()->text(), deadHost->ipAddress);
    EXPECT_EQ(state().mainTerms.ids(), ids);
    // The right click and the choice were made on the first tab, yet the last one must stay
    // active.
    EXPECT_EQ(state().activeMainKey.value(), ids.last());
    EXPECT_TRUE(state().splitTerms.isEmpty());
}

TEST_F(TermTabTest, OnlyTheCloseButtonLeadsBackToTheHostsWhenTheLastTabCloses)
{
    struct Case
    {
        const char *name;
        std::function<void(TermTabItem *)> close;
        QString route;
        double menuWidth;
    };
    // Both ways close the only session. The button then leads to the hosts and sets the menu to
    // its closed width; the menu entry leaves the route and the width of 0 as they were.
    const QList<Case> cases{
        {"close button", [](TermTabItem *item) {
             hover(item);
             QTest::mouseClick(item, Qt::LeftButton, {}, item->closeRect().center());
         }, kHostsRoute, TermTab::kClosedMenuWidth},
        {"menu", [](TermTabItem *item) { choose(item, QStringLiteral("关闭")); }, kTermRoute, 0},
    };
    TermTab *strip = showStrip();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = openMany(1).first();
        // Put back for each case, as the one before may have moved the route, the menu's selection
        // and its width.
        Locator::getOrPut<MenuLogic>().selectMenu(QStringLiteral("term"));
        Locator::get<IndexLogic>().navigate(kTermRoute);
        index().menuWidth.set(0);

        c.close(tabOf(*strip, id));
        frames();

        EXPECT_TRUE(state().mainTerms.isEmpty());
        EXPECT_EQ(index().route.value(), c.route);
        EXPECT_EQ(index().menuWidth.value(), c.menuWidth);
        // Compares two truths: the hosts entry is selected exactly when the case led to the hosts.
        EXPECT_EQ(Locator::get<MenuLogic>().state().selectedKey.value() == QLatin1String(MenuState::kHostsKey),
                  c.route == kHostsRoute);
    }
}

TEST_F(TermTabTest, TheBackButtonAlwaysLeadsToTheHostsWithTheMenuOpen)
{
    // The icon depends on the menu's width: one for a menu at 0, another for one open at 250. The
    // click must have the same outcome from both.
    const QList<std::pair<double, QString>> cases{{0, QStringLiteral("menu")}, {250, QStringLiteral("chevron_left")}};
    openMany(1);
    TermTab *strip = showStrip();
    for (const auto &[menuWidth, icon] : cases) {
        SCOPED_TRACE(menuWidth);
        Locator::get<IndexLogic>().navigate(kTermRoute);
        Locator::getOrPut<MenuLogic>().selectMenu(QStringLiteral("term"));
        index().menuWidth.set(menuWidth);
        // Read without waiting for a frame, so the icon has to follow the width at once.
        EXPECT_EQ(strip->backButton()->iconName(), icon);

        strip->backButton()->click();

        EXPECT_EQ(index().route.value(), kHostsRoute);
        EXPECT_EQ(index().menuWidth.value(), IndexState::kMenuWidth);
        EXPECT_EQ(Locator::get<MenuLogic>().state().selectedKey.value(), QLatin1String(MenuState::kHostsKey));
        // Leaving for the hosts closes no session.
        EXPECT_EQ(state().mainTerms.size(), 1);
    }
}

TEST_F(TermTabTest, TheAddButtonOpensQuickConnectInTheGlassPanel)
{
    for (int pane : {TermState::kMainPane, TermState::kSplitPane}) {
        SCOPED_TRACE(pane);
        // Owned by this scope although it has a parent: deleting a child widget takes it off its
        // parent, so the window does not delete it again.
        auto strip = std::make_unique<TermTab>(pane, &window);
        show(strip.get());

        strip->addButton()->click();

        GlassDialog *dialog = nullptr;
        // The dialog is a window of its own, so it is looked up among the top-level widgets. The
        // visibility check passes over one closed in the round before that may still exist.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *glass = qobject_cast<GlassDialog *>(widget); glass && glass->isVisible())
                dialog = glass;
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->panel()->findChild<FastConnectWidget *>());
        EXPECT_EQ(dialog->panel()->size(), QSize(TermTab::kDialogSize, TermTab::kDialogSize));
        // Closed before the next round, so that the dialog found there is the one its own strip
        // opened.
        dialog->reject();
        frames();
    }
}
