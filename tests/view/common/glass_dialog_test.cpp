/*
 * Checks the modal glass dialog: the colour of its panel, its size and padding, how it closes, and
 * the live picture of the window behind it. The fixture sets two known page colours, selects the
 * dark theme and activates a window for the dialog to cover. Only one dialog is tracked at a time,
 * so tests that show several delete each before the next. Closing by a click takes effect through
 * a deferred delete, which the test has to flush.
 */
#include "view/common/glass_dialog.h"

#include "view/common/theme_colors_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {
// The two page colours differ clearly, so a panel that took the wrong theme's background cannot
// pass.
constexpr QRgb kLightPage = 0xFFEEEEEE;
constexpr QRgb kDarkPage = 0xFF282A36;

// Allows a difference of one in each channel, since scaling a colour and its alpha involves
// rounding.
bool closeTo(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 1 && qAbs(a.green() - b.green()) <= 1 && qAbs(a.blue() - b.blue()) <= 1
        && qAbs(a.alpha() - b.alpha()) <= 1;
}

class GlassDialogTest : public ::testing::Test
{
protected:
    GlassDialogTest()
    {
        theme.colors.lightBackground.set(kLightPage);
        theme.colors.darkBackground.set(kDarkPage);
        AppGlobals::shared().mainThemeModel.set(ThemeColorController::kDarkThemeModel);
        window->resize(1000, 700);
        window->show();
        // showNewDialog is given no parent, yet the dialog must cover this window, so it is made
        // the active one first.
        QApplication::setActiveWindow(window.get());
    }

    // The body of a destructor runs before the members are destroyed, so a dialog left open goes
    // before its window. The pointer is null when the test has already got rid of it.
    ~GlassDialogTest() override
    {
        if (dialog)
            delete dialog.data();
    }

    // Overwrites child and dialog, so an earlier dialog must be deleted first or the fixture loses
    // track of it.
    QPointer<GlassDialog> show(bool glass, qreal width, qreal height, qreal padding = GlassDialog::kDefaultPadding)
    {
        child = new QLabel("Account");
        dialog = GlassDialog::showNewDialog(glass, child, width, height, padding);
        return dialog;
    }

    ThemeColorsFixture theme;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLabel *child = nullptr;
    QPointer<GlassDialog> dialog;
};
}

TEST(GlassDialogColor, GlassLightensOrDarkensThePageAndLetsItShowThrough)
{
    // Light glass takes white from 255 to 217, about 85 percent, with alpha 166, about 65 percent.
    // Dark glass raises 40, 42, 54 to 60, 63, 81, one and a half times, with alpha 128. A solid
    // panel keeps the page's colour and forces alpha to FF.
    const struct
    {
        bool glass;
        bool dark;
        QRgb page;
        QRgb expected;
    } cases[] = {
        {true, false, 0xFFFFFFFF, qRgba(217, 217, 217, 166)},
        {true, true, kDarkPage, qRgba(60, 63, 81, 128)},
        // The page may be translucent itself; a solid panel ignores that.
        {false, false, 0x80112233, 0xFF112233},
        {false, true, 0x00282A36, 0xFF282A36},
    };
    for (const auto &c : cases) {
        const QColor color = GlassDialog::colorFor(c.glass, c.dark, QColor::fromRgba(c.page));
        EXPECT_TRUE(closeTo(color, QColor::fromRgba(c.expected)))
            << c.glass << c.dark << " got " << color.name(QColor::HexArgb).toStdString();
    }
}

TEST_F(GlassDialogTest, TakesThePageBackgroundOfTheThemeInEffect)
{
    EXPECT_EQ(show(false, 300, 200)->color().rgba(), kDarkPage);
    delete dialog.data();
    // The theme changes between two dialogs, so the second must read the current one and not reuse
    // the first colour.
    AppGlobals::shared().mainThemeModel.set(ThemeColorController::kLightThemeModel);
    EXPECT_EQ(show(false, 300, 200)->color().rgba(), kLightPage);
}

TEST_F(GlassDialogTest, OpensModalAndClosesOnAClickBesideThePanelOnly)
{
    show(true, 300, 200);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->windowModality(), Qt::NonModal);
    EXPECT_EQ(dialog->geometry(), window->geometry());

    const QRect panel = dialog->panel()->geometry();
    EXPECT_EQ(panel.size(), QSize(300, 200));
    EXPECT_EQ(panel.center(), dialog->rect().center());
    // This click is delivered to the dialog itself but lies within the panel, so the dialog has to
    // judge by position, not just by who receives the event.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, panel.center());
    // A plain label does not consume the press, which then travels up through its parents; it must
    // not close the dialog on the way.
    QTest::mouseClick(child, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());

    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    // Runs the pending deferred deletes now; a plain pass of the event loop is not relied on for
    // that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(GlassDialogTest, PanelIsClampedToTheWindowAndInfiniteWidthFillsIt)
{
    const qreal infinite = std::numeric_limits<qreal>::infinity();
    // Each row exceeds the window in one direction: an infinite width becomes 1000 less both side
    // insets, and a height of 5000 becomes 700 less the top and bottom ones. The other dimension
    // must pass unchanged.
    const struct
    {
        qreal width;
        qreal height;
        QSize expected;
    } cases[] = {
        {infinite, 300, {1000 - 2 * GlassDialog::kInsetX, 300}},
        {400, 5000, {400, 700 - 2 * GlassDialog::kInsetY}},
    };
    for (const auto &c : cases) {
        show(true, c.width, c.height);
        EXPECT_EQ(dialog->panel()->size(), c.expected) << c.width;
        delete dialog.data();
    }
}

TEST_F(GlassDialogTest, ChildSitsInsideThePadding)
{
    for (const qreal padding : {GlassDialog::kDefaultPadding, qreal(0)}) {
        show(true, 400, 300, padding);
        // Adding a number to empty margins sets all four sides. The panel's rect is used, not its
        // geometry, because the child is placed in the panel's own coordinates.
        const QRect inner = dialog->panel()->rect().marginsRemoved(QMargins() + int(padding));
        EXPECT_EQ(child->geometry(), inner) << padding;
        delete dialog.data();
    }
}

// A monitor or a terminal under the dialog goes on changing, and the dimmed window shows it.
TEST_F(GlassDialogTest, TheWindowBesideThePanelShowsWhatItDrawsMeanwhile)
{
    auto *content = new QLabel(window.get());
    // Fills the window's top left corner. The 300 by 200 panel is centred in 1000 by 700 and
    // starts at about (350, 250), so the point (20, 20) read below shows the content and not the
    // panel.
    content->setGeometry(0, 0, 200, 200);
    content->setAutoFillBackground(true);
    content->setStyleSheet(QStringLiteral("background: #FF0000"));
    content->show();
    show(false, 300, 200);
    ASSERT_TRUE(dialog);
    // Grabs the dialog, not the window, so the pixel is what the dialog itself paints as its
    // backdrop.
    const auto beside = [&] { return dialog->grab().toImage().pixelColor(20, 20); };
    const QColor before = beside();
    // Compares red with blue instead of an exact colour, because dimming changes the values but
    // not which one is stronger.
    EXPECT_GT(before.red(), before.blue());

    content->setStyleSheet(QStringLiteral("background: #0000FF"));
    // The backdrop is refreshed at intervals, so the new colour may appear late; three intervals
    // are allowed.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QColor now = beside();
        return now.blue() > now.red();
    }, 3 * GlassDialog::kBackdropRefreshMs));
}
