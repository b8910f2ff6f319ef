#pragma once

class ConfigsLogic;

// Puts the settings page's controller together with the window's globals, the installer
// dialog and this platform's signature check; the page and the host list both reach it here.
class SettingServices
{
public:
    static ConfigsLogic &configsLogic();
};
