/*
 * Loads the application's own animations into the Lottie view and checks what it draws and when it
 * plays. Frames are compared as images, both rendered directly and painted through the widget.
 * Playing is tied to visibility, so the tests hide and minimise the surroundings and leave the
 * view itself alone.
 */
#include "view/common/lottie_view.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts pixels that are not fully transparent; each comparison adds 0 or 1.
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
        // At least a twentieth of the square must be painted: more than 720 of 14400 pixels, so an
        // almost blank frame fails.
        EXPECT_GT(paintedPixels(first), 120 * 120 / 20) << resource;
        EXPECT_NE(first, middle) << resource;
    }
}

TEST(LottieViewTest, PlaysOnlyWhileItCanBeSeen)
{
    QWidget window;
    auto *page = new QWidget(&window);
    auto *view = new LottieView(QStringLiteral(":/static/img/normal_host.json"), page);
    view->resize(100, 100);
    // Nothing has been shown yet, so loading alone must not start it.
    EXPECT_FALSE(view->isPlaying());
    window.show();
    EXPECT_TRUE(view->isPlaying());
    page->hide();
    EXPECT_FALSE(view->isPlaying()) << "on a page in the background";
    page->show();
    EXPECT_TRUE(view->isPlaying());
    // A separate case from hiding the page: in a minimised window the view still counts as visible
    // to Qt, so isVisible() would not tell.
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(view->isPlaying()) << "in a minimised window";
    window.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(view->isPlaying());
}

// Frames are kept as drawn; what is painted must still be the frame at the widget's present size.
TEST(LottieViewTest, PaintsEachFrameAtTheSizeItIsShownAt)
{
    LottieView view(QStringLiteral(":/static/img/not_host.json"));
    // The repeated size lets the second pass use a kept frame; the third size must not be served
    // with one drawn for the old size.
    for (const QSize size : {QSize(120, 120), QSize(120, 120), QSize(200, 160)}) {
        view.resize(size);
        QImage painted(size, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so the image stays transparent
        // behind the frame and can equal renderFrame's result.
        view.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(painted, view.renderFrame(0, size)) << size.width() << "x" << size.height();
    }
}

TEST(LottieViewTest, MissingAnimationDrawsNothing)
{
    LottieView view(QStringLiteral(":/static/img/absent.json"));
    view.resize(50, 50);
    view.show();
    EXPECT_FALSE(view.isLoaded());
    EXPECT_FALSE(view.isPlaying());
    EXPECT_TRUE(view.renderFrame(0, QSize(50, 50)).isNull());
    // Runs the event loop with the view on screen, so that painting without an animation is
    // exercised too.
    QTest::qWait(20);
}

} // namespace
