#include "view/common/lottie_view.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

int paintedPixels(const QImage &image)
{
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    }
    return painted;
}

TEST(LottieViewTest, OwnAnimationsLoadAndDrawMovingFrames)
{
    for (const char *resource : {":/static/img/not_host.json", ":/static/img/normal_host.json"}) {
        const LottieView view{QString::fromLatin1(resource)};
        ASSERT_TRUE(view.isLoaded()) << resource;
        EXPECT_GT(view.frameCount(), 1) << resource;
        EXPECT_EQ(view.sizeHint(), QSize(300, 300)) << resource;

        const QImage first = view.renderFrame(0, QSize(120, 120));
        const QImage middle = view.renderFrame(view.frameCount() / 2, QSize(120, 120));
        EXPECT_GT(paintedPixels(first), 120 * 120 / 20) << resource;
        EXPECT_NE(first, middle) << resource;
    }
}

TEST(LottieViewTest, PlaysOnlyWhileShown)
{
    LottieView view(QStringLiteral(":/static/img/normal_host.json"));
    view.resize(100, 100);
    EXPECT_FALSE(view.isPlaying());
    view.show();
    EXPECT_TRUE(view.isPlaying());
    view.hide();
    EXPECT_FALSE(view.isPlaying());
}

TEST(LottieViewTest, MissingAnimationDrawsNothing)
{
    LottieView view(QStringLiteral(":/static/img/absent.json"));
    view.resize(50, 50);
    view.show();
    EXPECT_FALSE(view.isLoaded());
    EXPECT_FALSE(view.isPlaying());
    EXPECT_TRUE(view.renderFrame(0, QSize(50, 50)).isNull());
    QTest::qWait(20);
}

} // namespace
