/*
 * Tests IndexLogic alone, without widgets. Navigations made before a navigator is attached only
 * store the route; later ones also reach the navigator, repeated and unknown routes included, in
 * the order they were made.
 */
#include "view/desktop/index/index_logic.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(NavigationTest, EveryNavigationReachesTheNavigatorOnceItIsAttached)
{
    IndexLogic index;
    EXPECT_EQ(index.state().route.value(), "/hosts");
    EXPECT_EQ(index.state().menuWidth.value(), 220);
    index.navigate("/setting");
    EXPECT_EQ(index.state().route.value(), "/setting");

    QStringList pages;
    index.attachNavigator([&](const QString &route) { pages << route; });
    index.navigate("/setting");
    index.navigate("/setting");
    index.navigate("/nowhere");
    EXPECT_EQ(pages, QStringList({"/setting", "/setting", "/nowhere"})) << "a page is built anew each time";
    EXPECT_EQ(index.state().route.value(), "/nowhere");
}
