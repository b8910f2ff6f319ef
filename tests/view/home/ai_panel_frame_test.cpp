/*
 * Follows the assistant panel as it slides between its two docked places and the hidden places
 * beyond each window edge. The buttons and AiLogic change the state, the panel animates towards
 * it, and glidesTo() runs the event loop until place and opacity are reached. A resized window is
 * the exception, as the panel then takes its place without a slide.
 */
#include "view/desktop/home/ai_panel_frame.h"

#include "core/common/locator.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/home/home_page.h"
#include "view/look/icon_button.h"
#include "view/home/home_page_fixture.h"

#include <QtTest/QTest>

namespace {

using home_page_test::HomePageFixture;

class AiPanelFrameTest : public HomePageFixture
{
protected:
    static constexpr int kTop = 17; // 3 % of 560, rounded
    static constexpr int kPanelHeight = 526; // 94 % of 560, rounded
    static constexpr int kLeftX = 15;
    static constexpr int kRightX = kWidth - 15 - 380;
    // A shift of 410 is the width of 380 plus 30, so the panel covers x from -395 to -16 and no
    // part of it shows.
    static constexpr int kOutLeftX = kLeftX - 410;
    static constexpr int kOutRightX = kRightX + 410;

    AiPanelFrame &panel() { return *page->aiPanel(); }
    AiLogic &ai() { return Locator::getOrPut<AiLogic>(); }

    // Runs the slide and the fade out; true when the panel passed through a place strictly
    // between its start and `x` on the way, as an animation does and a jump does not.
    bool glidesTo(int x, qreal opacity)
    {
        // Read before any event runs, so call this straight after the step; once the panel has
        // arrived, no place in between can be seen and the result is false.
        const int from = panel().x();
        bool between = false;
        const bool arrived = waitUntil([&] {
            between = between || (panel().x() > std::min(from, x) && panel().x() < std::max(from, x));
            return panel().x() == x && panel().opacity() == opacity;
        });
        // The whole rectangle is compared, so a slide that changed the panel's height or width
        // fails too.
        return arrived && between && panel().geometry() == QRect(x, kTop, 380, kPanelHeight);
    }
};

TEST_F(AiPanelFrameTest, StartsHiddenBeyondTheLeftEdgeWithItsButtonsOnTop)
{
    openPage();
    EXPECT_EQ(panel().geometry(), QRect(kOutLeftX, kTop, 380, kPanelHeight));
    EXPECT_EQ(panel().opacity(), 0);
    EXPECT_EQ(panel().leftButton()->pos(), QPoint(10, 10));
    EXPECT_EQ(panel().rightButton()->geometry().right(), 380 - 50 - 1);
    EXPECT_EQ(panel().rightButton()->y(), 10);
    EXPECT_EQ(panel().closeButton()->geometry().topRight(), QPoint(380 - 10 - 1, 10));
}

TEST_F(AiPanelFrameTest, ButtonsSlideThePanelBetweenSidesAndOutOfTheWindow)
{
    openPage();
    // Each step starts where the one before left the panel, so the order matters: the same arrow
    // docks the panel first and pushes it out the second time.
    const struct
    {
        const char *step;
        std::function<void()> act;
        int x;
        qreal opacity;
    } steps[] = {
        {"menu entry shows it from the left", [this] { ai().toggleVisible(); }, kLeftX, 1},
        {"right arrow docks it right", [this] { QTest::mouseClick(panel().rightButton(), Qt::LeftButton); }, kRightX, 1},
        {"right arrow again pushes it out right", [this] { QTest::mouseClick(panel().rightButton(), Qt::LeftButton); }, kOutRightX, 0},
        {"menu entry brings it back from the right", [this] { ai().toggleVisible(); }, kRightX, 1},
        {"left arrow docks it left", [this] { QTest::mouseClick(panel().leftButton(), Qt::LeftButton); }, kLeftX, 1},
        {"left arrow again pushes it out left", [this] { QTest::mouseClick(panel().leftButton(), Qt::LeftButton); }, kOutLeftX, 0},
        {"menu entry", [this] { ai().toggleVisible(); }, kLeftX, 1},
        {"close", [this] { QTest::mouseClick(panel().closeButton(), Qt::LeftButton); }, kOutLeftX, 0},
    };
    for (const auto &s : steps) {
        s.act();
        EXPECT_TRUE(glidesTo(s.x, s.opacity)) << s.step << ": at " << panel().x() << " opacity " << panel().opacity();
    }
}

TEST_F(AiPanelFrameTest, AResizedWindowPlacesThePanelAtOnce)
{
    openPage();
    // The side is set before the panel is made visible, and no events are run after the resize, so
    // the panel has to be in place when resize() returns.
    ai().state().onRight.set(true);
    ai().state().visible.set(true);
    window->resize(kWidth + 200, kHeight);
    EXPECT_EQ(panel().geometry(), QRect(kRightX + 200, kTop, 380, kPanelHeight));
    EXPECT_EQ(panel().opacity(), 1);
}

} // namespace
