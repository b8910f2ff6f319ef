/*
 * Drives the bar through SnackbarNotice rather than through the widget, so the window's installed
 * handler is exercised along with its placement and the rule of one bar per window.
 */
#include "core/common/snackbar_notice.h"
#include "view/common/snackbar.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(SnackbarTest, ShowsOneBarAtTheBottomCentreOfItsWindow)
{
    QWidget window;
    window.resize(1300, 800);
    window.show();
    Snackbar::install(&window);
    SnackbarNotice::show(QStringLiteral("Error"), QStringLiteral("Failed to sync data to server"));
    Snackbar *first = Snackbar::current(&window);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), QStringLiteral("Error"));
    EXPECT_EQ(first->message(), QStringLiteral("Failed to sync data to server"));
    EXPECT_LE(std::abs(first->geometry().center().x() - window.width() / 2), 1);
    // QRect::bottom() is the last row inside, so in a window 800 high the bar ends at 799 -
    // kMargin.
    EXPECT_EQ(first->geometry().bottom(), window.height() - Snackbar::kMargin - 1);

    SnackbarNotice::show(QStringLiteral("Success"), QStringLiteral("同步成功"));
    ASSERT_EQ(window.findChildren<Snackbar *>().size(), 1) << "a newer bar takes the place of the older";
    EXPECT_EQ(Snackbar::current(&window)->message(), QStringLiteral("同步成功"));
    SnackbarNotice::setHandler({});
}
