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
#include "view/common/focus_return.h"
#include "view/common/toast_host.h"
#include "view/common/ui_font.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QWidget>

namespace {

// Uses the setting now and at each change; one of another kind is reported once and not used.
template <typename T, typename Use>
void follow(QObject *context, const ConfigValues &values, ConfigKey<T> key, Use use)
{
    const Result<T> stored = values.read(key);
    if (stored)
        use(stored.value());
    else
        ErrorHook::report(stored.error());
    QObject::connect(&values.observe(key), &ObservableBase::changed, context,
                     [&values, key, use] { use(values.get(key)); });
}

// Under an application style sheet Qt hands a new application palette to the windows only, and a
// widget under a sheet does not inherit its parent's: every widget is told, or the page keeps the
// last polish's colours while the window around it shows the new ones.
void showPalette(const QPalette &palette)
{
    QApplication::setPalette(palette);
    QEvent changed(QEvent::ApplicationPaletteChange);
    for (QWidget *widget : QApplication::allWidgets()) {
        if (!widget->isWindow())
            QCoreApplication::sendEvent(widget, &changed);
    }
}

} // namespace

MyApp::MyApp(HomeWindow &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_globals(AppGlobals::shared())
    , m_colors(Locator::get<ThemeColorController>())
    , m_configs(Locator::getOrPut<ConfigServiceLogic>())
    , m_transition([](const QPalette &palette) { showPalette(palette); },
                   [this](const QPalette &palette) { settleTheme(palette); })
{
}

void MyApp::start()
{
    ShortcutSearchService::instance().init(ShortcutCommands::defaultShortcutCommands());
    const ConfigValues &values = m_configs.state.values;
    follow(this, values, config_key::backgroundImage, [this](const QString &path) { m_globals.backGroundImg.set(path); });
    follow(this, values, config_key::backgroundOpa, [this](double percent) { showBackgroundOpacity(percent); });
    // Only announces this client to the service; the reply is of no use.
    HttpService::shared().get(kStartRequestPath);

    QCoreApplication::installTranslator(&m_translator);
    // Asked first: the own table answers every text, also those it has no entry for, while Qt's
    // answers only the texts of Qt's own classes.
    if (m_qtTranslator.load(QLocale(kLocale), QStringLiteral("qt"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslator);
    m_window.setWindowTitle(kTitle);
    follow(this, values, config_key::fontFamily, [](const QString &family) { showUiFont(family); });
    FocusReturn::install();
    applyTheme();
    m_window.setPage(new HomePage(&m_window));
    ToastHost::install(&m_window);
    connect(&m_globals.mainThemeModel, &ObservableBase::changed, this, &MyApp::applyTheme);
    connect(&m_colors.lightBackground, &ObservableBase::changed, this, &MyApp::applyTheme);
    connect(&m_colors.darkBackground, &ObservableBase::changed, this, &MyApp::applyTheme);
}

void MyApp::showBackgroundOpacity(double percent)
{
    m_globals.backGroundOpa.set(qRound(percent));
    m_colors.updateBackgroundOpacityPercent(m_globals.backGroundOpa.value());
}

void MyApp::applyTheme()
{
    const bool dark = m_globals.mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
    m_sheet = dark ? CustomAppTheme::darkStyleSheet() : CustomAppTheme::lightStyleSheet();
    const QPalette palette = dark ? CustomAppTheme::darkTheme() : CustomAppTheme::lightTheme();
    // The first frame already shows the theme; later changes blend into it.
    if (m_themed)
        return m_transition.blendTo(palette);
    m_themed = true;
    m_transition.jumpTo(palette);
}

// The sheet holds the theme's colours too: the palette goes first, then setting the sheet (also
// the same one) re-polishes every widget with both.
void MyApp::settleTheme(const QPalette &palette)
{
    showPalette(palette);
    qApp->setStyleSheet(m_sheet);
}

void MyApp::showUiFont(const QString &family)
{
    UiFont::install(family);
    // As with a palette, widgets under a style sheet take a new font only from a fresh polish.
    if (!qApp->styleSheet().isEmpty())
        qApp->setStyleSheet(qApp->styleSheet());
}

bool MyApp::isChangingTheme() const
{
    return m_transition.isRunning();
}
