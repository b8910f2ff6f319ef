/*
 * Checks how the home page handles its window by sending mouse events and reading back recorded
 * actions, window geometry or painted pixels. Each test calls openPage before it touches the page,
 * since `page` and `window` are null until then. Drags only leave a record in `actions`, so the
 * window stays put during them, while double clicks and caption buttons change the real window.
 * The table tests run their cases through one page, so each case resets or accounts for what the
 * one before it left behind.
 */
#include "view/desktop/home/home_page.h"

#include "core/common/locator.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/home/background_picture.h"
#include "view/desktop/home/caption_buttons.h"
#include "view/desktop/home/home_logic.h"
#include "view/look/icon_button.h"
#include "view/desktop/home/quit_dialog.h"
#include "view/desktop/home/resize_grip.h"
#include "view/desktop/index/index_page.h"
#include "view/desktop/term/command/command_page.h"
#include "view/desktop/term/monitor/cpu_info_widget.h"
#include "view/desktop/term/page/term_page.h"
#include "view/desktop/term/page/tool_panel.h"
#include "view/desktop/term/sftp/sftp_widget.h"
#include "view/desktop/term/term_logic.h"
#include "view/home/home_page_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <algorithm>

namespace {

using home_page_test::HomePageFixture;

// Adds the drag and lookup helpers the tests share. Their points are in page coordinates.
class HomePageTest : public HomePageFixture
{
protected:
    // Press in the page, move by `by`, release; what the drag band and the border make of it.
    void drag(QPoint from, QPoint by)
    {
        // The widget found under the press gets the whole gesture, even when the pointer leaves
        // it, as with Qt's mouse grab. Each point is mapped into that widget's own coordinates. A
        // failed assertion here leaves only drag, not the calling test.
        QWidget *under = page->childAt(from);
        ASSERT_NE(under, nullptr);
        sendMouse(under, QEvent::MouseButtonPress, under->mapFrom(page, from), Qt::LeftButton);
        sendMouse(under, QEvent::MouseMove, under->mapFrom(page, from + by), Qt::LeftButton);
        sendMouse(under, QEvent::MouseButtonRelease, under->mapFrom(page, from + by), Qt::NoButton);
    }

    // Goes by geometry and not by childAt, so it also finds a grip that another widget covers.
    // Returns null where no grip lies.
    ResizeGrip *gripAt(QPoint at) const
    {
        for (ResizeGrip *grip : page->resizeGrips()) {
            if (grip->geometry().contains(at))
                return grip;
        }
        return nullptr;
    }

    void setBackground(const QString &path)
    {
        AppGlobals::shared().backGroundImg.set(path);
    }

    // The shared globals outlive a test, so the path is emptied for the next one. This runs before
    // the fixture's destructor, while an opened page still exists.
    ~HomePageTest() override { setBackground(QString()); }
};

TEST_F(HomePageTest, RegistersItsControllersAndShowsTheRoutePageInside)
{
    openPage();
    EXPECT_NE(Locator::find<HomeLogic>(), nullptr);
    EXPECT_NE(qobject_cast<IndexPage *>(page->content()), nullptr);
    EXPECT_EQ(page->content()->geometry(), page->rect());
    // The buttons sit flush in the top right corner: in a window 1000 wide they start at x = 862.
    EXPECT_EQ(page->captionButtons()->geometry(), QRect(kWidth - 138, 0, 138, 30));
}

TEST_F(HomePageTest, ADragInTheTopBandMovesTheWindowAndAClickThereStillActs)
{
    openPage();
    auto *button = new QPushButton(QStringLiteral("tab"), page->content());
    // The button covers x 400 to 479 and y 12 to 41, so it lies inside the band and competes with
    // it for the same presses.
    button->setGeometry(400, 12, 80, 30);
    button->show();
    QSignalSpy clicks(button, &QPushButton::clicked);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(actions.moves, 0);

    // The drag ends at (470, 20), still over the button. The release would count as a click there
    // unless the start of the move had cancelled the press, which is why `clicks` and isDown are
    // checked too.
    drag(QPoint(430, 20), QPoint(40, 0));
    EXPECT_EQ(actions.moves, 1);
    EXPECT_EQ(clicks.size(), 1) << "a drag is no click";
    EXPECT_FALSE(button->isDown());

    // Where the press lands decides: this one starts in the band at y = 40 and ends far below it
    // at y = 80, and still moves the window.
    drag(QPoint(600, 40), QPoint(0, 40));
    EXPECT_EQ(actions.moves, 2);

    const QPoint belowBand(600, 54);
    drag(belowBand, QPoint(40, 40));
    EXPECT_EQ(actions.moves, 2);

    // The press is inside the band again, but a full screen window must not be moved, so the count
    // stays at 2.
    window->showFullScreen();
    drag(QPoint(600, 20), QPoint(40, 0));
    EXPECT_EQ(actions.moves, 2);
}

TEST_F(HomePageTest, EachEdgeAndCornerResizesFromThereWithItsCursor)
{
    openPage();
    // The last pixels are one less than the size: 999 and 559. With a border of 8 px, x = 992
    // (`right - 7`) is the innermost column on the right and (7, 7) the innermost pixel of the top
    // left corner.
    const int right = kWidth - 1;
    const int bottom = kHeight - 1;
    const struct
    {
        QPoint at;
        Qt::Edges edges;
        Qt::CursorShape cursor;
    } cases[] = {
        {{500, 0}, Qt::TopEdge, Qt::SizeVerCursor},
        {{500, bottom}, Qt::BottomEdge, Qt::SizeVerCursor},
        {{0, 300}, Qt::LeftEdge, Qt::SizeHorCursor},
        {{right - 7, 300}, Qt::RightEdge, Qt::SizeHorCursor},
        {{7, 7}, Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor},
        {{right, 0}, Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor},
        {{0, bottom}, Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor},
        {{right, bottom}, Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor},
    };
    // The caption buttons lie over the top right corner.
    const QRect caption = page->captionButtons()->geometry();
    for (const auto &c : cases) {
        ResizeGrip *grip = gripAt(c.at);
        ASSERT_NE(grip, nullptr) << c.at.x() << "," << c.at.y();
        // At (999, 0) childAt would find the caption buttons, so the stacking check is left out
        // there. The events below go straight to the grip and reach it all the same.
        if (!caption.contains(c.at)) {
            EXPECT_EQ(page->childAt(c.at), grip) << "the border lies over the content";
        }
        EXPECT_EQ(grip->edges(), c.edges);
        EXPECT_EQ(grip->cursor().shape(), c.cursor);
        actions.resizes.clear();
        const QPoint inGrip = grip->mapFrom(page, c.at);
        // Press and release without a move must start nothing. The list was emptied just before,
        // so a resize from the previous case cannot be mistaken for one from this click.
        QTest::mouseClick(grip, Qt::LeftButton, {}, inGrip);
        EXPECT_TRUE(actions.resizes.isEmpty()) << "a click is no resize";
        sendMouse(grip, QEvent::MouseButtonPress, inGrip, Qt::LeftButton);
        // A single move of 3 px each way has to be enough, and it must record exactly one resize
        // with the edges of this grip.
        sendMouse(grip, QEvent::MouseMove, inGrip + QPoint(3, 3), Qt::LeftButton);
        sendMouse(grip, QEvent::MouseButtonRelease, inGrip + QPoint(3, 3), Qt::NoButton);
        EXPECT_EQ(actions.resizes, QList<Qt::Edges>{c.edges});
    }
    // Columns 0 to 7 belong to the left border, so 8 is the first one free. At the bottom the
    // border takes rows 552 to 559, and 551 is free.
    EXPECT_EQ(gripAt(QPoint(8, 300)), nullptr) << "the border is 8 px";
    EXPECT_EQ(gripAt(QPoint(500, bottom - 8)), nullptr);
}

TEST_F(HomePageTest, ADoubleClickOnTheTopOrBottomStripStretchesTheWindowToTheScreenHeight)
{
    openPage();
    const QRect available = window->screen()->availableGeometry();
    const struct
    {
        Qt::Edges edges;
        bool stretches;
    } cases[] = {
        {Qt::LeftEdge, false},
        {Qt::TopEdge | Qt::LeftEdge, false},
        {Qt::TopEdge, true},
        {Qt::BottomEdge, true},
    };
    for (const auto &c : cases) {
        // Each case starts from the same place, away from the top of the screen and at half height
        // (280), so a stretch left by an earlier case cannot pass for a new one.
        window->setGeometry(available.left() + 20, available.top() + 30, kWidth, kHeight / 2);
        const QRect before = window->geometry();
        const auto grips = page->resizeGrips();
        const auto grip = std::find_if(grips.begin(), grips.end(), [&](ResizeGrip *g) { return g->edges() == c.edges; });
        ASSERT_NE(grip, grips.end());
        QTest::mouseDClick(*grip, Qt::LeftButton, {}, QPoint(2, 2));
        // Only the vertical extent changes. On a screen with 1080 usable rows from 0, a window at
        // y = 30 with height 280 goes to y = 0 and height 1080, while x and width stay.
        const QRect stretched(before.x(), available.top(), before.width(), available.height());
        EXPECT_EQ(window->geometry(), c.stretches ? stretched : before) << int(c.edges);
    }
}

TEST_F(HomePageTest, NothingResizesWhileFullScreen)
{
    openPage();
    window->showFullScreen();
    // Both gestures are tried on each grip: the drag would show in `actions.resizes`, checked once
    // after the loop, and the double click in the geometry, compared at once.
    for (ResizeGrip *grip : page->resizeGrips()) {
        const QRect before = window->geometry();
        sendMouse(grip, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
        sendMouse(grip, QEvent::MouseMove, QPoint(5, 5), Qt::LeftButton);
        sendMouse(grip, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
        QTest::mouseDClick(grip, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(window->geometry(), before);
    }
    EXPECT_TRUE(actions.resizes.isEmpty());
}

TEST_F(HomePageTest, CaptionButtonsMinimiseMaximiseAndAskToClose)
{
    openPage();
    CaptionButtons *caption = page->captionButtons();
    QTest::mouseClick(caption->minimiseButton(), Qt::LeftButton);
    EXPECT_TRUE(window->isMinimized());
    // The same button works as a toggle, so a second click has to bring the window back.
    QTest::mouseClick(caption->minimiseButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isMinimized());

    QTest::mouseClick(caption->maximiseButton(), Qt::LeftButton);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(caption->maximiseButton()->iconName(), CaptionButtons::kRestoreIcon);
    QTest::mouseClick(caption->maximiseButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(caption->maximiseButton()->iconName(), CaptionButtons::kMaximiseIcon);

    // Closing only asks. The window stays visible, and neither the upload nor the exit has been
    // noted.
    QTest::mouseClick(caption->closeButton(), Qt::LeftButton);
    EXPECT_NE(page->quitDialog(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(steps.isEmpty());
}

TEST_F(HomePageTest, TheBackgroundPictureCoversTheWindowWhenItCanBeRead)
{
    const QString picture = QDir(QDir::tempPath()).filePath(QStringLiteral("ovrant_home_background.png"));
    // Covering a 1000 x 560 window crops 620 px off each side: the blue strip must not show,
    // as it would if the picture were stretched; letterboxing would leave the corners empty.
    QImage wide(40, 10, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    // Scaled by 56 to cover the height, the picture is 2240 x 560 and its blue part 560 px wide,
    // which fits inside the 620 px cropped on the left. Stretched to 1000 px, it would show 250 px
    // of blue.
    for (int y = 0; y < wide.height(); ++y) {
        for (int x = 0; x < 10; ++x)
            wide.setPixelColor(x, y, Qt::blue);
    }
    ASSERT_TRUE(wide.save(picture));
    const QString garbage = QDir(QDir::tempPath()).filePath(QStringLiteral("ovrant_home_background.jpg"));
    // This file exists but holds no image, so it tests a failure to decode, unlike the path below
    // that leads nowhere.
    QFile junk(garbage);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();

    openPage();
    EXPECT_EQ(page->children().indexOf(page->background()), 0) << "the picture is the bottom layer";
    // The order matters: an unreadable file after a good one must drop the old picture, and a good
    // one after the failures must be drawn again.
    const struct
    {
        QString path;
        bool drawn;
    } cases[] = {
        {QString(), false},
        {picture, true},
        {garbage, false},
        {QStringLiteral("/nowhere/sea.png"), false},
        {picture, true},
        {QString(), false},
    };
    for (const auto &c : cases) {
        setBackground(c.path);
        EXPECT_EQ(page->background()->hasPicture(), c.drawn) << c.path.toStdString();
        // Only what the layer itself paints, on a transparent ground.
        QImage shown(page->size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        // Empty flags leave out the window background and the children, which render would draw by
        // default and which could colour the corners.
        page->background()->render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
        for (QPoint corner : {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() - 1)}) {
            const QColor pixel = shown.pixelColor(corner);
            if (c.drawn)
                EXPECT_EQ(pixel, QColor(Qt::red)) << c.path.toStdString();
            else
                EXPECT_EQ(pixel.alpha(), 0) << c.path.toStdString();
        }
    }
    QFile::remove(picture);
    QFile::remove(garbage);
}

} // namespace

TEST_F(HomePageTest, EveryToolOfThePanelStartsBelowTheCaptionButtons)
{
    openPage();
    // The session comes first, because the tool panel is reached through its terminal page.
    ASSERT_NE(terminalOfASession(), nullptr);
    ToolPanel *panel = window->findChild<TermPage *>()->toolPanel();
    // Widgets with different parents can only be compared in one coordinate system, here that of
    // the window.
    const auto inWindow = [this](const QWidget *widget) {
        return QRect(widget->mapTo(window.get(), QPoint()), widget->size());
    };
    const QRect caption = inWindow(page->captionButtons());
    const struct
    {
        PanelView view;
        std::function<bool(QWidget *)> shows;
    } tools[] = {
        {PanelView::Monitor, [](QWidget *tool) { return qobject_cast<CpuInfoWidget *>(tool) != nullptr; }},
        {PanelView::Sftp, [](QWidget *tool) { return qobject_cast<SftpWidget *>(tool) != nullptr; }},
        {PanelView::Commands, [](QWidget *tool) { return qobject_cast<CommandPage *>(tool) != nullptr; }},
    };
    for (const auto &tool : tools) {
        SCOPED_TRACE(int(tool.view));
        TermState &state = Locator::get<TermLogic>().state;
        if (state.panelView.value() != tool.view || state.panelWidth.value() == 0)
            Locator::get<TermLogic>().openRight(tool.view);
        // Opening need not be finished at once: the wait ends when the right tool is inside and
        // the box has reached the stored, nonzero width. Measuring earlier could catch a rectangle
        // that is still too narrow.
        ASSERT_TRUE(waitUntil([&] {
            return tool.shows(panel->content()) && panel->boxWidth() > 0 && panel->boxWidth() == state.panelWidth.value();
        }));
        settle();
        // The tool's top row is its first line of widgets; the tool's own rect bounds it.
        const QRect shown = inWindow(panel->content()) & inWindow(panel);
        // Guards the next check: a panel beside the caption's columns would never touch the
        // buttons, and the test would pass without proving anything.
        EXPECT_TRUE(shown.intersects(QRect(caption.left(), 0, caption.width(), window->height())))
            << "the panel lies under the caption's columns";
        EXPECT_FALSE(shown.intersects(caption)) << "top " << shown.top() << ", caption bottom " << caption.bottom();
    }
}
