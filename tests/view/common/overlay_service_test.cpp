/*
 * Checks the full-screen layers that the overlay service puts over a window: their order, size,
 * fade-in and ways of closing. The service keeps one list of open layers that outlives a single
 * test, so each test removes what it opened or destroys the window that holds it. Removal is
 * completed by a deferred delete, hence the calls to settle() before a layer is expected to be
 * gone.
 */
#include "view/common/overlay_service.h"

#include "view/common/full_screen_overlay_widget.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Layers are held through QPointer, which turns null on deletion, so tests can ask whether a layer
// still exists without touching freed memory.
class OverlayServiceTest : public ::testing::Test
{
protected:
    OverlayServiceTest()
    {
        window->resize(1000, 700);
        inner = new QWidget(window.get());
        inner->setGeometry(100, 100, 200, 200);
        window->show();
    }

    // Shown from a widget deep inside the window, as a page would.
    QPointer<FullScreenOverlayWidget> show()
    {
        return OverlayService::showOverlay(inner, new QLabel("A newer version is ready"));
    }

    // Processes only the pending deletions, so other queued events cannot influence the result.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget *inner = nullptr;
};
}

TEST_F(OverlayServiceTest, RemovingTheLastEntryClosesTheNewerLayerFirst)
{
    const QPointer<FullScreenOverlayWidget> older = show();
    const QPointer<FullScreenOverlayWidget> newer = show();
    // The list runs from oldest to newest, which is why last() names the layer on top.
    ASSERT_EQ(OverlayService::overlayEntries(), (QList<FullScreenOverlayWidget *>{older, newer}));

    OverlayService::removeOverlay(OverlayService::overlayEntries().last());
    settle();
    EXPECT_TRUE(newer.isNull());
    // Fatal, because the next line uses the pointer.
    ASSERT_FALSE(older.isNull());
    EXPECT_TRUE(older->isVisible());
    EXPECT_EQ(OverlayService::overlayEntries(), QList<FullScreenOverlayWidget *>{older});

    OverlayService::removeOverlay(OverlayService::overlayEntries().last());
    settle();
    EXPECT_TRUE(older.isNull());
    EXPECT_TRUE(OverlayService::overlayEntries().isEmpty());
}

TEST_F(OverlayServiceTest, LayerCoversTheWindowWithTheCardInItsCentre)
{
    const QPointer<FullScreenOverlayWidget> layer = show();
    // The layer was requested from the inner widget, yet it must belong to the window and cover
    // all of it, not just the 200 by 200 area.
    EXPECT_EQ(layer->parentWidget(), window.get());
    EXPECT_EQ(layer->geometry(), window->rect());
    EXPECT_EQ(layer->card()->size(), QSize(FullScreenOverlayWidget::kCardWidth, FullScreenOverlayWidget::kCardHeight));
    window->resize(1200, 800);
    // Gives the layer a moment to follow the window's new size before it is measured.
    QTest::qWait(10);
    EXPECT_EQ(layer->geometry(), window->rect());
    EXPECT_EQ(layer->card()->geometry().center(), window->rect().center());
    // Empties the shared list, which other tests compare exactly.
    OverlayService::removeOverlay(layer);
}

TEST_F(OverlayServiceTest, ClickOnTheCardStaysAndClickBesideItClosesThisLayer)
{
    // A second layer lies beneath, so the test can tell closing this layer from closing them all.
    const QPointer<FullScreenOverlayWidget> older = show();
    const QPointer<FullScreenOverlayWidget> layer = show();
    auto *label = layer->card()->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    // Both the label and the bare card are clicked, since a press on the label may be passed on to
    // its parents.
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(layer->card(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(layer.isNull());

    // Far from the centred card, so it hits the bare part of the layer.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    EXPECT_TRUE(layer.isNull());
    EXPECT_EQ(OverlayService::overlayEntries(), QList<FullScreenOverlayWidget *>{older});
    OverlayService::removeOverlay(older);
}

TEST_F(OverlayServiceTest, FadesInAndDropsTheEffectOnceOpaque)
{
    const QPointer<FullScreenOverlayWidget> layer = show();
    // Taken right after showing, before the event loop has run, so the fade cannot have ended yet.
    auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(layer->graphicsEffect());
    ASSERT_NE(opacity, nullptr);
    EXPECT_LT(opacity->opacity(), 1.0);
    // The effect is deleted when the fade ends; the raw pointer above must not be used after that,
    // while this one just becomes null.
    const QPointer<QGraphicsOpacityEffect> effect = opacity;
    // The fade's length is not the test's business: a loaded machine runs it late.
    EXPECT_TRUE(QTest::qWaitFor([&] { return effect.isNull(); }, 10000));
    EXPECT_EQ(layer->graphicsEffect(), nullptr);
    OverlayService::removeOverlay(layer);
}

TEST_F(OverlayServiceTest, LayersOfAClosedWindowLeaveTheList)
{
    show();
    // Destroying the window deletes its layers at once as its children, so the list has to be
    // right without settle().
    window.reset();
    EXPECT_TRUE(OverlayService::overlayEntries().isEmpty());
}
