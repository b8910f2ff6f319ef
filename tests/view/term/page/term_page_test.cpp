/*
 * Drives the whole terminal page: main and split pane, the divider between them, the drag handle
 * and the tool panel. Tests change it from two sides, by mouse input on the widgets and by writing
 * to the session state, and then check that the other side followed. Waits stand between the two,
 * since layout and the panel's animation finish in later turns of the event loop. The page takes
 * its sessions from the shared logic, which is why a new page can pick up where a deleted one
 * stopped.
 */
#include "view/term/page/term_page_fixture.h"

#include "view/desktop/index/route_table.h"
#include "view/desktop/term/page/empty_pane_state.h"
#include "view/desktop/term/page/pane_divider.h"
#include "view/desktop/term/page/panel_drag_handle.h"
#include "view/desktop/term/command/command_page.h"
#include "view/desktop/term/monitor/cpu_info_widget.h"
#include "view/desktop/term/page/panel_drag_placeholder.h"
#include "view/desktop/term/page/panel_tool_placeholder.h"
#include "view/desktop/term/page/panel_tools.h"
#include "view/desktop/term/sftp/sftp_widget.h"
#include "view/desktop/term/page/term_page.h"
#include "view/desktop/term/page/term_pane.h"
#include "view/desktop/term/page/term_tab.h"
#include "view/desktop/term/page/term_tab_item.h"
#include "view/terminal/terminal_view.h"
#include "view/desktop/term/page/tool_panel.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/widget/term_widget.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

class TermPageTest : public TermPageFixture
{
protected:
    TermPage *showPage()
    {
        // Made without a parent; the fixture's show() puts it into the window's layout, and the
        // window then owns it.
        auto *page = new TermPage;
        show(page);
        return page;
    }

    // Presses, drags past the start distance and then by `delta`, and releases. The pointer keeps
    // its place on the screen while the dragged widget moves under it.
    static void drag(QWidget *widget, int delta)
    {
        const QPoint from = widget->mapToGlobal(widget->rect().center());
        // Worked out anew for each event: once the widget has moved 11 pixels, the same screen
        // point lies 11 pixels further back in its own coordinates. A fixed local point would add
        // the widget's own movement to the drag.
        const auto at = [&](int dx) { return widget->mapFromGlobal(from + QPoint(dx, 0)); };
        // One pixel past the distance Qt asks for before a press counts as a drag. The next move
        // is measured from the press as well, so the whole drag comes to `delta`, not to `start`
        // plus `delta`.
        const int start = QApplication::startDragDistance() + 1;
        QTest::mousePress(widget, Qt::LeftButton, {}, at(0));
        QTest::mouseMove(widget, at(delta < 0 ? -start : start));
        QTest::mouseMove(widget, at(delta));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at(delta));
        frames();
    }
};

TEST_F(TermPageTest, WithoutSessionsTheMainPaneShowsQuickConnectAndNothingElse)
{
    TermPage *page = showPage();

    auto *empty = qobject_cast<EmptyPaneState *>(page->mainPane()->body());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    // The expected height is a share of the full window height, even though the tab strip is shown
    // too.
    EXPECT_EQ(empty->panelRect().size(), QSize(EmptyPaneState::kPanelWidth, int(kWindowHeight * EmptyPaneState::kHeightShare)));
    EXPECT_TRUE(page->mainPane()->tab()->isVisible());
    EXPECT_FALSE(page->divider()->isVisible());
    EXPECT_FALSE(page->splitPane()->isVisible());
    EXPECT_FALSE(page->handle()->isVisible());
    EXPECT_EQ(page->toolPanel()->content(), nullptr);
    EXPECT_EQ(page->statusBar(), nullptr);
}

TEST_F(TermPageTest, TheSplitPaneGoesWithItsLastSessionAndTheShareStays)
{
    TermPage *page = showPage();
    open(deadHost);
    const QString split = open(deadHost, TermState::kSplitPane);
    frames();
    ASSERT_TRUE(page->divider()->isVisible());
    ASSERT_TRUE(page->splitPane()->isVisible());
    EXPECT_TRUE(qobject_cast<TermWidget *>(page->splitPane()->body()));
    // 240 pixels to the right take the share from one half to 0.6.
    drag(page->divider(), kWindowWidth / 5);
    EXPECT_NEAR(page->pageState.mainRatio.value(), 0.6, 1e-9);

    logic().closeTerm(split);
    frames();

    EXPECT_FALSE(page->divider()->isVisible());
    EXPECT_FALSE(page->splitPane()->isVisible());
    EXPECT_NEAR(page->pageState.mainRatio.value(), 0.6, 1e-9);
    int besidePanes = 0;
    // The handle and the tool panel take width only while they are visible. All that remains must
    // go to the main pane, with nothing left over for the hidden divider and split pane.
    for (QWidget *widget : {static_cast<QWidget *>(page->handle()), static_cast<QWidget *>(page->toolPanel())})
        besidePanes += widget->isVisible() ? widget->width() : 0;
    EXPECT_EQ(page->mainPane()->width(), page->width() - besidePanes);
}

TEST_F(TermPageTest, EveryTabActionGivesTheKeyboardToTheActiveTerminal)
{
    TermPage *page = showPage();
    const QString first = open(deadHost);
    open(deadHost);
    frames();
    // Null while the pane shows something other than a terminal, such as the empty state.
    const auto terminalOf = [](TermPane *pane) -> QWidget * {
        const auto *terminal = qobject_cast<TermWidget *>(pane->body());
        return terminal ? terminal->terminalView() : nullptr;
    };
    // Both lookups run when a case acts, not when the table is built, because the cases before it
    // add and remove tabs.
    const auto mainTab = [&](const QString &id) { return tabOf(*page->mainPane()->tab(), id); };
    const auto lastSplitTab = [&] { return page->splitPane()->tab()->items().last(); };
    struct Case
    {
        const char *what;
        std::function<void()> act;
        TermPane *keys;
    };
    // The cases build on each other and must keep this order. The duplicate makes a third main
    // tab, the two splits put two tabs into the split pane while the first tab stays in the main
    // one, and the last two cases close those split tabs one by one. `keys` is the pane whose
    // terminal must have the focus after the step.
    const QList<Case> cases{
        {"click on a main tab", [&] { QTest::mouseClick(mainTab(first), Qt::LeftButton); }, page->mainPane()},
        {"复制为新标签", [&] { choose(mainTab(first), QStringLiteral("复制为新标签")); }, page->mainPane()},
        {"分屏到右侧", [&] { choose(mainTab(first), QStringLiteral("分屏到右侧")); }, page->splitPane()},
        {"分屏到右侧 again", [&] { choose(mainTab(first), QStringLiteral("分屏到右侧")); }, page->splitPane()},
        {"click on the main tab beside the split", [&] { QTest::mouseClick(mainTab(first), Qt::LeftButton); }, page->mainPane()},
        {"close button of a split tab, one left", [&] {
             // The close button has to grow in before its rectangle can be clicked.
             hover(lastSplitTab());
             QTest::mouseClick(lastSplitTab(), Qt::LeftButton, {}, lastSplitTab()->closeRect().center());
         }, page->splitPane()},
        {"关闭 on the last split tab", [&] { choose(lastSplitTab(), QStringLiteral("关闭")); }, page->mainPane()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A popup menu of the case before may have taken activation away, so each case starts by
        // asking for it again.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Where a click beside the terminals leaves the keyboard.
        window.setFocus();
        c.act();
        frames();
        // Without this check a pane that lost its terminal could pass, with null compared to null
        // below.
        ASSERT_NE(terminalOf(c.keys), nullptr);
        // The window's focus, which keys reach once it is active again: a closed popup menu does
        // not hand activation back without a window manager.
        EXPECT_EQ(window.focusWidget(), terminalOf(c.keys));
    }
    EXPECT_TRUE(state().splitTerms.isEmpty());
}

TEST_F(TermPageTest, DraggingTheDividerMovesTheShareWithinItsBounds)
{
    struct Case
    {
        int delta;
        double ratio;
    };
    // A drag of 240 pixels moves the share by 0.1, so 0.5 becomes 0.6 or 0.4. Drags of 3600 pixels
    // run far past the bounds and stop at 0.7 and 0.3.
    const QList<Case> cases{{kWindowWidth / 5, 0.6}, {-kWindowWidth / 5, 0.4}, {3 * kWindowWidth, 0.7}, {-3 * kWindowWidth, 0.3}};
    TermPage *page = showPage();
    open(deadHost);
    open(deadHost, TermState::kSplitPane);
    frames();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.delta);
        // Each case starts from the middle, so none depends on where the last one ended.
        page->pageState.mainRatio.set(0.5);
        drag(page->divider(), c.delta);
        EXPECT_NEAR(page->pageState.mainRatio.value(), c.ratio, 1e-9);
        // Measured against the two panes alone, since the divider and whatever stands beside them
        // take width too. The tolerance of 0.01 leaves room for whole pixels.
        const double panes = page->mainPane()->width() + page->splitPane()->width();
        EXPECT_NEAR(page->mainPane()->width() / panes, c.ratio, 0.01);
    }
}

TEST_F(TermPageTest, DraggingTheHandleResizesThePanelAndOpenRightReopensToTheWidthReached)
{
    struct Case
    {
        int delta;
        double width;
    };
    // The widths carry over from case to case, and a drag to the left widens the panel. From 350,
    // -100 gives 450; -1000 stops at the upper bound of 600; 1000 stops at the lower bound of 300;
    // 40 leaves it there; -20 gives 320.
    const QList<Case> cases{{-100, 450}, {-1000, 600}, {1000, 300}, {40, 300}, {-20, 320}};
    TermPage *page = showPage();
    open(deadHost);
    state().panelWidth.set(350);
    frames();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.delta);
        drag(page->handle(), c.delta);
        EXPECT_EQ(state().panelWidth.value(), c.width);
        EXPECT_EQ(state().panelTargetWidth.value(), c.width);
    }

    const PanelView view = state().panelView.value();
    // Asking for the view already on show closes the panel, so the width drops to 0. The target
    // width keeps the 320 reached by the last drag, and the second call opens the panel to it.
    logic().openRight(view);
    EXPECT_EQ(state().panelWidth.value(), 0);
    logic().openRight(view);
    EXPECT_EQ(state().panelWidth.value(), 320);
    // The state holds the new width at once, but the box grows towards it, so its width is read
    // only after the animation.
    frames(ToolPanel::kAnimationMs + 100);
    EXPECT_EQ(page->toolPanel()->boxWidth(), 320);
}

TEST_F(TermPageTest, HoldingTheHandleShowsThePlaceholderUntilReleased)
{
    TermPage *page = showPage();
    open(deadHost);
    state().panelWidth.set(350);
    frames();
    PanelDragHandle *handle = page->handle();
    auto *placeholder = page->toolPanel()->findChild<PanelDragPlaceholder *>();
    ASSERT_TRUE(placeholder);
    const QPoint at = handle->rect().center();

    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    // The press alone starts the dragging state and swaps the tool for the placeholder. The
    // animating flag waits until the pointer has passed the start distance, as the move below
    // shows.
    EXPECT_TRUE(state().panelDragging.value());
    EXPECT_FALSE(state().panelAnimating.value());
    EXPECT_TRUE(placeholder->isVisible());
    QStringList texts;
    for (const QLabel *label : placeholder->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QString::fromUtf8(PanelDragPlaceholder::kText)));
    // The tool is hidden, not removed: the same panel content is shown again on release.
    EXPECT_FALSE(page->toolPanel()->content()->isVisible());

    QTest::mouseMove(handle, at - QPoint(QApplication::startDragDistance() + 5, 0));
    EXPECT_TRUE(state().panelAnimating.value());
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    EXPECT_FALSE(state().panelDragging.value());
    EXPECT_FALSE(state().panelAnimating.value());
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_TRUE(page->toolPanel()->content()->isVisible());
}

// The serial session's bar is its own (which buttons it holds is the bar's business).
TEST_F(TermPageTest, ThePanelShowsTheToolOfItsViewAndANoticeForAnyOther)
{
    TermPage *page = showPage();
    open(deadHost);
    state().panelWidth.set(350);
    struct Case
    {
        PanelView view;
        std::function<bool(QWidget *)> shows;
    };
    // The third value is one the panel has no tool for, so it must show the notice with the text
    // for a missing view. The known view after it checks that the panel finds its way back from
    // the notice.
    const QList<Case> cases{
        {PanelView::Sftp, [](QWidget *tool) { return qobject_cast<SftpWidget *>(tool) != nullptr; }},
        {PanelView::Commands, [](QWidget *tool) { return qobject_cast<CommandPage *>(tool) != nullptr; }},
        {PanelView(3),
         [](QWidget *tool) {
             const auto *notice = qobject_cast<PanelToolPlaceholder *>(tool);
             return notice && notice->name() == QString::fromUtf8(PanelTools::kNoView);
         }},
        {PanelView::Monitor, [](QWidget *tool) { return qobject_cast<CpuInfoWidget *>(tool) != nullptr; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.view));
        // Written to the state directly, as the panel must follow the state and not a particular
        // button.
        state().panelView.set(c.view);
        frames();
        EXPECT_TRUE(c.shows(page->toolPanel()->content()));
    }
}

TEST_F(TermPageTest, ASerialMainSessionHasNoToolPanelAndABarOfItsOwn)
{
    TermPage *page = showPage();
    const QString ssh = open(deadHost);
    open(serialHost);
    // The serial session was opened last and is the active one. View and width are set while its
    // panel is hidden, and must still hold once the other session is active.
    state().panelView.set(PanelView::Sftp);
    state().panelWidth.set(420);
    frames();

    EXPECT_FALSE(page->toolPanel()->isVisible());
    // A guarded pointer, since the switch of sessions may delete this bar; it then reads as null
    // instead of dangling.
    const QPointer<QWidget> serialBar = page->statusBar();
    ASSERT_NE(serialBar, nullptr);
    EXPECT_TRUE(page->handle()->isVisible());

    // Only the active key changes here. The panel and the other bar have to come back from that
    // alone, at the width and view set before.
    state().activeMainKey.set(ssh);
    frames(ToolPanel::kAnimationMs + 100);
    EXPECT_TRUE(page->toolPanel()->isVisible());
    ASSERT_NE(page->statusBar(), nullptr);
    EXPECT_NE(page->statusBar(), serialBar.data());
    EXPECT_TRUE(page->statusBar()->isVisible());
    EXPECT_EQ(state().panelView.value(), PanelView::Sftp);
    EXPECT_EQ(page->toolPanel()->boxWidth(), 420);
}

TEST_F(TermPageTest, ANewPageFindsTheSessionsOfTheLastOne)
{
    const QString id = open(deadHost);
    QWidget *first = RouteTable::pageFor(RouteTable::kTermRoute);
    ASSERT_TRUE(qobject_cast<TermPage *>(first));
    // The session belongs to the logic, not to the page, so it must outlive this.
    delete first;

    // Asking for the route again has to give a usable page although the first one is gone.
    auto *page = qobject_cast<TermPage *>(RouteTable::pageFor(RouteTable::kTermRoute));
    ASSERT_TRUE(page);
    show(page);
    ASSERT_EQ(page->mainPane()->tab()->items().size(), 1);
    EXPECT_NE(tabOf(*page->mainPane()->tab(), id), nullptr);
    EXPECT_TRUE(qobject_cast<TermWidget *>(page->mainPane()->body()));
}
