#pragma once

#include <QWidget>

#include <functional>

class ConfigsLogic;

// Puts the settings page's controller together with the window's globals, the installer
// dialog and this platform's signature check; the page and the host list both reach it here.
class SettingServices
{
public:
    static ConfigsLogic &configsLogic();

    // Builds the highlight rules page that the "自定义高亮" row shows in a glass dialog; while
    // unset the row's button does nothing.
    static std::function<QWidget *()> &highlightSettingsPage();
};
