/*
 * Shows toasts through the static Toast::show() and checks the cards that the installed ToastHost
 * makes of them: their place, their lifetime, their order above overlays and dialogs, and their
 * thread. The fixture installs a host on a fresh 900 x 600 window for each test, and the tests run
 * the event loop with qWait() wherever timers or posted events have to act. Once the window is
 * gone, a toast falls back to the console.
 */
#include "view/common/toast_host.h"

#include "support/console_capture.h"
#include "view/common/full_screen_overlay_widget.h"
#include "view/common/glass_dialog.h"
#include "view/common/overlay_service.h"
#include "view/common/theme_colors_fixture.h"
#include "view/common/toast_card.h"

#include <QApplication>
#include <QLabel>

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {
// Outlasts the first 2500 ms wait, so the second card is still there to be seen moving up.
constexpr int kLongMs = 4000;

class ToastHostTest : public ::testing::Test
{
protected:
    ToastHostTest()
    {
        window->resize(900, 600);
        window->show();
        host = ToastHost::install(window.get());
    }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ToastHost *host = nullptr;
};
}

TEST_F(ToastHostTest, CardsStackAtTheTopRightAndGoAfterTheirDuration)
{
    Toast::show("Saved", "The host was saved", Toast::Kind::Success);
    Toast::show("Offline", "Sync waits for the network", Toast::Kind::Warning, kLongMs);
    const QList<ToastCard *> cards = host->cards();
    ASSERT_EQ(cards.size(), 2);
    // The list holds plain pointers that would dangle once a card is deleted; a QPointer turns
    // null instead, which is what the test looks for.
    const QPointer<ToastCard> first = cards[0];
    const QPointer<ToastCard> second = cards[1];
    EXPECT_EQ(first->geometry().topRight(), QPoint(window->width() - ToastHost::kMargin - 1, ToastHost::kMargin));
    EXPECT_EQ(second->geometry().right(), first->geometry().right());
    EXPECT_GT(second->y(), first->geometry().bottom());

    QTest::qWait(2500);
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(host->cards(), QList<ToastCard *>{second.data()});
    EXPECT_EQ(second->y(), ToastHost::kMargin);

    // Waits 2000 ms more, 4500 in all, which is 500 past the second card's duration.
    QTest::qWait(kLongMs - 2500 + 500);
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(host->cards().isEmpty());
}

TEST_F(ToastHostTest, CardsFollowTheWindowsRightEdge)
{
    Toast::show("Copied", "", Toast::Kind::Info);
    window->resize(1200, 700);
    QTest::qWait(10);
    ASSERT_EQ(host->cards().size(), 1);
    EXPECT_EQ(host->cards()[0]->geometry().right(), 1200 - ToastHost::kMargin - 1);
}

TEST_F(ToastHostTest, ToastsStayAboveOverlaysAndModalDialogs)
{
    Toast::show("Downloading", "", Toast::Kind::Info);
    OverlayService::showOverlay(window.get(), new QLabel("update"));
    QTest::qWait(10);
    const ToastCard *under = host->cards().value(0);
    ASSERT_NE(under, nullptr);
    const QWidget *hit = window->childAt(under->geometry().center());
    // childAt() returns the deepest child, so the hit may be a widget inside the card rather than
    // the card itself.
    EXPECT_TRUE(hit == under || under->isAncestorOf(hit));
    OverlayService::removeOverlay(OverlayService::overlayEntries().last());

    // Lives to the end of the test, so the dialog deleted below is gone before the locator is
    // reset.
    const ThemeColorsFixture theme;
    QApplication::setActiveWindow(window.get());
    const QPointer<GlassDialog> dialog = GlassDialog::showNewDialog(true, new QLabel("account"), 300, 200);
    Toast::show("Signed in", "", Toast::Kind::Success);
    const QPointer<ToastCard> onDialog = host->cards().value(1);
    ASSERT_FALSE(onDialog.isNull());
    EXPECT_EQ(onDialog->window(), dialog.data());
    EXPECT_EQ(onDialog->geometry().right(), dialog->width() - ToastHost::kMargin - 1);
    QTest::mouseClick(onDialog.data(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    delete dialog.data();
    EXPECT_TRUE(onDialog.isNull());
    EXPECT_EQ(host->cards().size(), 1);
}

TEST_F(ToastHostTest, ToastFromAWorkerThreadIsDrawnOnTheUiThread)
{
    std::thread worker([] { Toast::show("Disconnected", "host closed the channel", Toast::Kind::Error); });
    // Joined before any event runs: the worker's call has returned by then, and the card has to
    // come from the event loop turning below.
    worker.join();
    QTest::qWait(10);
    ASSERT_EQ(host->cards().size(), 1);
    EXPECT_EQ(host->cards()[0]->thread(), window->thread());
}

TEST_F(ToastHostTest, ToastsArePrintedAgainOnceTheWindowIsGone)
{
    window.reset();
    ConsoleCapture console;
    Toast::show("Restored", "3 hosts", Toast::Kind::Info);
    EXPECT_TRUE(console.lines().join('\n').contains("Restored")) << console.lines().join('\n').toStdString();
}
