#pragma once

#include "core/common/locator.h"
#include "core/common/observable.h"
#include "core/common/theme_color_controller.h"

#include <QString>

// The values the window frame, the settings page and the terminal view share.
class AppGlobals
{
public:
    static AppGlobals &shared() { return Locator::getOrPut<AppGlobals>(); }

    // 1 while the UI is dark, any other value light; the UI starts dark.
    Observable<int> mainThemeModel{ThemeColorController::kDarkThemeModel};
    // Path of the window's background picture; empty for none.
    Observable<QString> backGroundImg;
    // Background transparency in percent, 0 to 100.
    Observable<int> backGroundOpa{0};
};
