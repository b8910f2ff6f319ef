#include "core/term/term_frame_clock.h"
#include "core/term/terminal_emulator.h"
#include "support/term_feed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Stage = TermFrameClock::Stage;

// A frame runs the window's passes in order over one record: what the highlighting recolours is
// painted in the same frame, and starts no frame of its own.
TEST(TermFrameClockTest, PassesRunInOrderAndPaintWhatTheHighlightingRecoloured)
{
    TerminalEmulator term(20, 4, 10);
    TermFrameClock clock(term);
    QStringList ran;
    std::vector<uint64_t> painted;
    clock.setPass(Stage::Show, [&](const TermChangedLines &) { ran << "show"; });
    clock.setPass(Stage::Paint, [&](const TermChangedLines &changed) {
        ran << "paint";
        painted = changed.cellLines;
    });
    clock.setPass(Stage::Highlight, [&](const TermChangedLines &changed) {
        ran << "highlight";
        if (changed.textChanged())
            term.setCellColors(3, 0, TermColor::indexed(1), TermColor());
    });
    clock.runFrame();
    ran.clear();

    feedBytes(term, "x");
    EXPECT_FALSE(clock.isActive()) << "stopped, the changes wait";
    clock.setRunning(true);
    EXPECT_TRUE(clock.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 3; }, 2000));
    EXPECT_EQ(ran, (QStringList{"highlight", "paint", "show"}));
    EXPECT_EQ(painted, (std::vector<uint64_t>{0, 3}));
    QTest::qWait(3 * TermFrameClock::kFrameMs);
    EXPECT_EQ(ran.size(), 3) << "the recolouring started no further frame";
    EXPECT_FALSE(clock.isActive());
}

// A running clock at a spacing of its own, counting the frames it paints after a first one.
struct CountedFrames
{
    explicit CountedFrames(int spacingMs)
    {
        clock.setPass(Stage::Paint, [this](const TermChangedLines &) { ++frames; });
        clock.setInterval(spacingMs);
        clock.setRunning(true);
        clock.runFrame();
        sinceFrame.start();
        frames = 0;
    }

    TerminalEmulator term{20, 4, 10};
    TermFrameClock clock{term};
    int frames = 0;
    QElapsedTimer sinceFrame;
};

// A key's echo after a quiet spell is shown at the next turn of the event loop instead of a frame later,
// while output that keeps coming is still shown a frame's spacing apart.
TEST(TermFrameClockTest, AChangeAfterAQuietSpellIsShownAtOnce)
{
    constexpr int kSpacingMs = 60;
    CountedFrames counted(kSpacingMs);

    QTest::qWait(2 * kSpacingMs);
    feedBytes(counted.term, "x");
    QCoreApplication::processEvents();
    EXPECT_EQ(counted.frames, 1) << "after a quiet spell";

    counted.clock.setInterval(60 * 60 * 1000);
    feedBytes(counted.term, "y");
    QCoreApplication::processEvents();
    EXPECT_EQ(counted.frames, 1) << "right after a frame the next one waits the spacing";
    EXPECT_TRUE(counted.clock.isActive());
}

// The spacing counts from the last frame: a change part way into it (the prompt after a stopped flood)
// waits only the rest of it, not a whole spacing of its own.
TEST(TermFrameClockTest, AChangeWithinTheSpacingWaitsOnlyItsRest)
{
    constexpr int kSpacingMs = 400;
    constexpr int kChangeAfterMs = 300;
    CountedFrames counted(kSpacingMs);

    QTest::qWait(kChangeAfterMs);
    feedBytes(counted.term, "x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return counted.frames == 1; }, 5000));
    EXPECT_GE(counted.sinceFrame.elapsed(), kSpacingMs * 9 / 10) << "the spacing is kept";
    EXPECT_LT(counted.sinceFrame.elapsed(), kChangeAfterMs + kSpacingMs - 100) << "a whole spacing after the change";
}

} // namespace
