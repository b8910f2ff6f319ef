#pragma once

#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "view/common/glass_dialog.h"
#include "view/desktop/home/app_globals.h"

#include <QApplication>
#include <QWidget>

// The command views as the user finds them open: a dialog's content, or a top-level dialog.
namespace command_views {

// The colours the shared dialog panel is drawn in.
inline void registerTheme()
{
    Locator::getOrPut<ThemeColorController>(Locator::getOrPut<CurrentTermTheme>(), AppGlobals::shared().mainThemeModel,
                                            AppGlobals::shared().backGroundOpa);
}

template <typename T>
T *shownContent()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<GlassDialog *>(widget); dialog && dialog->isVisible())
            if (T *content = dialog->findChild<T *>())
                return content;
    }
    return nullptr;
}

template <typename T>
T *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<T *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// Closes every dialog a test left open.
inline void closeAll()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            widget->close();
    QApplication::processEvents();
}

} // namespace command_views
