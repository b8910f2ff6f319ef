/*
 * Checks the assistant panel's side and visibility after each button, on the logic alone and
 * without a service. The results are read straight after the call, so the changes have to happen
 * within it.
 */
#include "view/desktop/ai/ai_logic.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(AiLogicTest, ArrowsMoveThePanelAcrossOrPushItOutOfItsSide)
{
    using Press = void (AiLogic::*)();
    // An arrow pointing at the side where the panel is docked hides it there, and one pointing
    // away moves it across and keeps it visible. Closing leaves the side as it was.
    const struct
    {
        const char *name;
        bool onRight;
        Press press;
        bool visibleAfter;
        bool onRightAfter;
    } cases[] = {
        {"left arrow, docked left", false, &AiLogic::pressLeftArrow, false, false},
        {"left arrow, docked right", true, &AiLogic::pressLeftArrow, true, false},
        {"right arrow, docked left", false, &AiLogic::pressRightArrow, true, true},
        {"right arrow, docked right", true, &AiLogic::pressRightArrow, false, true},
        {"close, docked left", false, &AiLogic::hide, false, false},
        {"close, docked right", true, &AiLogic::hide, false, true},
    };
    for (const auto &c : cases) {
        // A new object for each case keeps one press from affecting the next.
        AiLogic logic;
        logic.state().onRight.set(c.onRight);
        logic.state().visible.set(true);
        std::invoke(c.press, logic);
        EXPECT_EQ(logic.state().visible.value(), c.visibleAfter) << c.name;
        EXPECT_EQ(logic.state().onRight.value(), c.onRightAfter) << c.name;
    }
}

TEST(AiLogicTest, StartsHiddenOnTheLeftAndTheMenuEntryToggles)
{
    AiLogic logic;
    EXPECT_FALSE(logic.state().visible.value());
    EXPECT_FALSE(logic.state().onRight.value());
    logic.toggleVisible();
    EXPECT_TRUE(logic.state().visible.value());
    logic.toggleVisible();
    EXPECT_FALSE(logic.state().visible.value());
}

} // namespace
