#pragma once

#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "view/desktop/home/app_globals.h"

// The colour controller as start-up registers it, for views that read the page background;
// the registrations go with the fixture, so later tests start from an empty locator.
class ThemeColorsFixture
{
public:
    ThemeColorsFixture()
        : colors(Locator::getOrPut<ThemeColorController>(Locator::getOrPut<CurrentTermTheme>(),
                                                         AppGlobals::shared().mainThemeModel,
                                                         AppGlobals::shared().backGroundOpa))
    {
    }
    ~ThemeColorsFixture() { Locator::reset(); }
    ThemeColorsFixture(const ThemeColorsFixture &) = delete;
    ThemeColorsFixture &operator=(const ThemeColorsFixture &) = delete;

    ThemeColorController &colors;
};
