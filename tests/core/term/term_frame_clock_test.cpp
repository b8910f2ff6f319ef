#include "core/term/term_frame_clock.h"
#include "core/term/terminal_emulator.h"
#include "support/term_feed.h"

#include <QCoreApplication>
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

// A key's echo after a quiet spell is shown at the next turn of the event loop instead of a frame later,
// while output that keeps coming is still shown a frame's spacing apart.
TEST(TermFrameClockTest, AChangeAfterAQuietSpellIsShownAtOnce)
{
    constexpr int kSpacingMs = 60;
    TerminalEmulator term(20, 4, 10);
    TermFrameClock clock(term);
    int frames = 0;
    clock.setPass(Stage::Paint, [&](const TermChangedLines &) { ++frames; });
    clock.setInterval(kSpacingMs);
    clock.setRunning(true);
    clock.runFrame();
    frames = 0;

    QTest::qWait(2 * kSpacingMs);
    feedBytes(term, "x");
    QCoreApplication::processEvents();
    EXPECT_EQ(frames, 1) << "after a quiet spell";

    clock.setInterval(60 * 60 * 1000);
    feedBytes(term, "y");
    QCoreApplication::processEvents();
    EXPECT_EQ(frames, 1) << "right after a frame the next one waits the spacing";
    EXPECT_TRUE(clock.isActive());
}

} // namespace
