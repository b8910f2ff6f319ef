/*
 * Builds a 1000 by 700 window for a tab, with the theme colours registered beforehand, and waits
 * until it is exposed so that clicks reach visible widgets.
 */
#include "tab_window.h"

#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "view/desktop/home/app_globals.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
constexpr int kWidth = 1000;
constexpr int kHeight = 700;
} // namespace

TabWindow::TabWindow()
{
    Locator::getOrPut<ThemeColorController>(Locator::getOrPut<CurrentTermTheme>(), AppGlobals::shared().mainThemeModel,
                                            AppGlobals::shared().backGroundOpa);
    // Installs the layout on the window; without it `show` would get a null layout.
    new QVBoxLayout(&window);
    window.resize(kWidth, kHeight);
}

void TabWindow::show(QWidget *tab)
{
    window.layout()->addWidget(tab);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
}
