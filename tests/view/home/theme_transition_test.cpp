/*
 * Checks the blending of two palettes and the order in which a transition reports them. The first
 * test calls the blend function directly with fixed progress values. The second records what the
 * step and settle callbacks receive, first for a jump and then for a timed blend that needs the
 * event loop to advance.
 */
#include "view/desktop/home/theme_transition.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

QPalette windowColored(QRgb argb)
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromRgba(argb));
    palette.setColor(QPalette::Text, QColor::fromRgba(argb));
    return palette;
}

TEST(ThemeTransitionTest, BlendsEveryColourChannelIncludingAlpha)
{
    // At progress 0.5 alpha is the mean of 255 and 51, which is 153 or 0x99, and each colour
    // channel is 127.5, rounded up to 128 or 0x80.
    const QPalette from = windowColored(0xFF000000);
    const QPalette to = windowColored(0x33FFFFFF);
    const struct
    {
        qreal progress;
        QRgb window;
    } cases[] = {{0, 0xFF000000}, {0.5, 0x99808080}, {1, 0x33FFFFFF}};
    for (const auto &c : cases) {
        const QPalette blended = ThemeTransition::blend(from, to, c.progress);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            EXPECT_EQ(blended.color(group, QPalette::Window).rgba(), c.window) << c.progress;
            EXPECT_EQ(blended.color(group, QPalette::Text).rgba(), c.window) << c.progress;
        }
    }
}

TEST(ThemeTransitionTest, TheFirstThemeIsThereAtOnceAndLaterOnesSettleAfterABlend)
{
    QList<QRgb> steps;
    QList<QRgb> settled;
    const auto record = [](QList<QRgb> &into) {
        return [&into](const QPalette &palette) { into.append(palette.color(QPalette::Window).rgba()); };
    };
    ThemeTransition transition(record(steps), record(settled));
    transition.jumpTo(windowColored(0xFF000000));
    EXPECT_EQ(settled, QList<QRgb>{0xFF000000});
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_FALSE(transition.isRunning());

    transition.blendTo(windowColored(0xFFFFFFFF));
    EXPECT_TRUE(transition.isRunning());
    QDeadlineTimer deadline(5000);
    // The blend moves on only while events are processed; the deadline turns a blend that never
    // ends into a failed expectation instead of a hang.
    while (transition.isRunning() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(transition.isRunning());
    // Settled once, with the target, after the steps between.
    EXPECT_EQ(settled, (QList<QRgb>{0xFF000000, 0xFFFFFFFF}));
    // Both bounds are strict, so a step that merely repeats the start or the target does not
    // count.
    const bool passedBetween = std::any_of(steps.begin(), steps.end(), [](QRgb c) { return qRed(c) > 0 && qRed(c) < 255; });
    EXPECT_TRUE(passedBetween);
}

} // namespace
