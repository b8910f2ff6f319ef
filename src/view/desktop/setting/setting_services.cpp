/*
 * Returns the ConfigsLogic kept in the Locator, or builds it on the first call and leaves it there
 * for later ones. The builder joins the window's shared globals, a colour controller and a
 * callback that puts an UpdateVersion card over the host window.
 */
#include "view/desktop/setting/setting_services.h"

#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "core/logic/configs/configs_logic.h"
#include "view/common/glass_dialog.h"
#include "view/common/overlay_service.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/setting/update_version.h"

#include <QDebug>

ConfigsLogic &SettingServices::configsLogic()
{
    if (ConfigsLogic *kept = Locator::find<ConfigsLogic>())
        return *kept;
    AppGlobals &globals = AppGlobals::shared();
    // Captures nothing, so it stays valid after this call returns. The window is looked up when an
    // offer arrives; without one the offer is dropped with a warning.
    const auto offer = [](const QString &path, qint64 version, const QString &note) {
        QWidget *window = GlassDialog::hostWindow();
        if (!window) {
            qWarning().noquote() << QStringLiteral("no window to offer version %1 in").arg(version);
            return;
        }
        OverlayService::showOverlay(window, new UpdateVersion(path, version, note));
    };
    ThemeColorController &colors = Locator::getOrPut<ThemeColorController>(Locator::getOrPut<CurrentTermTheme>(),
                                                                           globals.mainThemeModel, globals.backGroundOpa);
    return Locator::put<ConfigsLogic>(ConfigsLogic::Wiring{globals.backGroundImg, globals.backGroundOpa, colors, offer});
}
