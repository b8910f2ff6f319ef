#include "view/desktop/home/my_app.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "core/http/http_service.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/hint/shortcut_commands.h"
#include "view/desktop/home/app_globals.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/home/home_page.h"
#include "view/desktop/home/home_window.h"
#include "view/common/toast_host.h"
#include "view/common/ui_font.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace {
const QString kWrongKind = QStringLiteral("The setting %1 holds a value of another kind.");
}

MyApp::MyApp(HomeWindow &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_globals(AppGlobals::shared())
    , m_colors(Locator::get<ThemeColorController>())
    , m_configs(Locator::getOrPut<ConfigServiceLogic>())
    , m_transition([this](const QPalette &palette) { applyPalette(palette); })
{
}

void MyApp::start()
{
    ShortcutSearchService::instance().init(ShortcutCommands::defaultShortcutCommands());
    readSetting(kBackgroundImageSetting, StoreValue::Kind::Text,
                [this](const StoreValue &value) { m_globals.backGroundImg.set(value.toText()); });
    readSetting(kBackgroundOpacitySetting, StoreValue::Kind::Int, [this](const StoreValue &value) {
        m_globals.backGroundOpa.set(int(value.toInt()));
        m_colors.updateBackgroundOpacityPercent(m_globals.backGroundOpa.value());
    });
    // Only announces this client to the service; the reply is of no use.
    HttpService::shared().get(kStartRequestPath);

    QCoreApplication::installTranslator(&m_translator);
    // Asked first: the own table answers every text, also those it has no entry for, while Qt's
    // answers only the texts of Qt's own classes.
    if (m_qtTranslator.load(QLocale(kLocale), QStringLiteral("qt"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslator);
    m_window.setWindowTitle(kTitle);
    UiFont::install();
    applyTheme();
    m_window.setPage(new HomePage(&m_window));
    ToastHost::install(&m_window);
    connect(&m_globals.mainThemeModel, &ObservableBase::changed, this, &MyApp::applyTheme);
    connect(&m_colors.lightBackground, &ObservableBase::changed, this, &MyApp::applyTheme);
    connect(&m_colors.darkBackground, &ObservableBase::changed, this, &MyApp::applyTheme);
}

void MyApp::readSetting(QLatin1StringView name, StoreValue::Kind kind, std::function<void(const StoreValue &)> use)
{
    m_configs.loadConfig(name, [name, kind, use = std::move(use)](Result<ConfigServiceLogic::Ptr> item) {
        if (!item)
            return ErrorHook::report(item.error());
        if (!item.value())
            return;
        if (item.value()->value.kind() != kind)
            return ErrorHook::report(kWrongKind.arg(name));
        use(item.value()->value);
    });
}

void MyApp::applyTheme()
{
    const bool dark = m_globals.mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
    const QString sheet = dark ? CustomAppTheme::darkStyleSheet() : CustomAppTheme::lightStyleSheet();
    if (qApp->styleSheet() != sheet)
        qApp->setStyleSheet(sheet);
    const QPalette palette = dark ? CustomAppTheme::darkTheme() : CustomAppTheme::lightTheme();
    // The first frame already shows the theme; later changes blend into it.
    if (m_themed)
        return m_transition.blendTo(palette);
    m_themed = true;
    m_transition.jumpTo(palette);
}

// The window gets it too: a top-level widget picks up an application palette only later, and
// the first frame must already be in the theme.
void MyApp::applyPalette(const QPalette &palette)
{
    QApplication::setPalette(palette);
    m_window.setPalette(palette);
}

bool MyApp::isChangingTheme() const
{
    return m_transition.isRunning();
}
