/*
 * Shows a striped picture with an empty pane over it, grabs the window as an image and compares
 * neighbouring pixels. Stripes that survive mean a sharp picture, stripes that merge into grey
 * mean a frosted one.
 */
#include "view/desktop/home/background_picture.h"
#include "view/desktop/term/page/empty_pane_state.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One-pixel black and white columns: sharp where nothing blurs them.
QString stripes(const QTemporaryDir &folder)
{
    QImage image(600, 600, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, x % 2 ? 0xFFFFFFFF : 0xFF000000);
    const QString path = folder.filePath(QStringLiteral("stripes.png"));
    image.save(path);
    return path;
}

int stepAt(const QImage &image, QPoint at)
{
    // On untouched stripes this is 255, the step from black to white; where the columns blend it
    // falls towards 0. The point needs a pixel to its right.
    return std::abs(qGray(image.pixel(at)) - qGray(image.pixel(at + QPoint(1, 0))));
}

} // namespace

TEST(EmptyPaneStateTest, ThePanelFrostsTheWindowPictureBehindIt)
{
    QTemporaryDir folder;
    QWidget window;
    window.resize(600, 600);
    auto *picture = new BackgroundPicture(&window);
    picture->setPath(stripes(folder));
    picture->setGeometry(window.rect());
    // Created after the picture, so as the later sibling it is stacked above it.
    auto *empty = new EmptyPaneState(&window);
    empty->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage shot = window.grab().toImage();
    const QRect panel = empty->panelRect();
    EXPECT_LT(stepAt(shot, panel.center()), 40) << "inside the panel";
    EXPECT_GT(stepAt(shot, QPoint(panel.left() - 20, panel.center().y())), 200) << "beside the panel";
}
