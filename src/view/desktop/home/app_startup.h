#pragma once

#include "core/http/http_service.h"

#include <QString>
#include <QUrl>

#include <memory>

class DataProtection;
class HomeWindow;
class MyApp;
class StoreHelper;
class TypeRegistry;

// The start-up sequence, in its order: store, online client with the repositories it
// registers, serializers, settings and colour controllers, terminal theme, status record,
// window, root view. Runs on the event loop of an application object that exists already.
class AppStartup
{
public:
    static constexpr QLatin1StringView kTermThemeSetting{"term_theme"};

    AppStartup(StoreHelper &store, TypeRegistry &registry, const DataProtection &protection,
               QUrl serviceUrl = HttpService::defaultBaseUrl());
    ~AppStartup();

    // A failed step is reported to the error hook and ends the sequence there; from the wait
    // for the terminal theme on, the steps go on from the event loop.
    void run();

private:
    // Where sessions keep accepted host keys, and the dialogs they ask the user with.
    void registerSessionServices();
    void loadTermTheme();
    void openWindow();

    StoreHelper &m_store;
    TypeRegistry &m_registry;
    const DataProtection &m_protection;
    QUrl m_serviceUrl;
    std::unique_ptr<HomeWindow> m_window;
    std::unique_ptr<MyApp> m_app;
};
