#pragma once

#include "core/i18n/messages_translator.h"
#include "core/logic/config/config_key.h"
#include "view/desktop/home/theme_transition.h"

#include <QString>
#include <QObject>
#include <QTranslator>

class AppGlobals;
class ConfigServiceLogic;
class HomeWindow;
class ThemeColorController;

// The root view: builds the command-hint index, shows the window background settings and follows
// their changes, sends the start-up request, puts the window frame into the window and dresses
// the UI in the theme that follows the terminal theme.
class MyApp : public QObject
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kTitle{"Ovrant"};
    static constexpr QLatin1StringView kStartRequestPath{"/download/19"};
    static constexpr QLatin1StringView kBackgroundImageSetting{config_key::backgroundImage.name};
    static constexpr QLatin1StringView kBackgroundOpacitySetting{config_key::backgroundOpa.name};
    static constexpr QLatin1StringView kLocale{"zh_CN"};

    explicit MyApp(HomeWindow &window, QObject *parent = nullptr);

    // Runs once; none of its steps waits for another.
    void start();
    // True while the UI blends from one theme into the next.
    bool isChangingTheme() const;

private:
    void showBackgroundOpacity(double percent);
    void applyTheme();
    void settleTheme(const QPalette &palette);
    // The UI font of the setting "系统字体" on every widget.
    static void showUiFont(const QString &family);

    HomeWindow &m_window;
    AppGlobals &m_globals;
    ThemeColorController &m_colors;
    ConfigServiceLogic &m_configs;
    // Qt's own texts of its controls (context menus, standard buttons) in the UI's language.
    QTranslator m_qtTranslator;
    MessagesTranslator m_translator;
    QString m_sheet;
    ThemeTransition m_transition;
    bool m_themed = false;
};
