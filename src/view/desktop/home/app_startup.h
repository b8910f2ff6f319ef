#pragma once

#include "core/http/http_service.h"
#include "view/desktop/hosts/hosts_logic.h"

#include <QString>
#include <QUrl>

#include <functional>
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

    static constexpr int kRefusedExitCode = 1;
    static constexpr int kRepairNoticeMs = 15000;
    static const QString kFolderInUseTitle;
    static const QString kFolderInUseMessage;
    static const QString kRepairTitle;
    static const QString kRepairMessage;
    static const QString kDamagedKeyTitle;
    static const QString kDamagedKeyMessage;

    // Tells the user why this copy cannot start; the default shows a message box and ends the
    // event loop with kRefusedExitCode.
    using Refusal = std::function<void(const QString &message)>;

    AppStartup(StoreHelper &store, TypeRegistry &registry, const DataProtection &protection,
               QUrl serviceUrl = HttpService::defaultBaseUrl(), Refusal refuse = {});
    ~AppStartup();

    // The repositories, in the order they start loading their collections, the side-menu and
    // navigation controllers and the online client, which sends with the account's token; a
    // sign-out the service asks for opens the sign-in page. Registered instances are kept.
    static HttpService &registerServices(const QUrl &serviceUrl);

    // A failed step is reported to the error hook and ends the sequence there; from the wait
    // for the terminal theme on, the steps go on from the event loop.
    void run();

private:
    // The data folder is this copy's alone: a second running copy is refused before it opens
    // anything.
    bool claimDataFolder();
    // Repaired collections are shown once in the window, those repaired before it as well, and
    // so is a damaged key file replaced at start.
    void showRepairs();
    // Where sessions keep accepted host keys, and the dialogs they ask the user with.
    void registerSessionServices();
    // The backup's password prompt and the host list's "同步" and "云端下载".
    static void installCloudBackup();
    HostsLogic::Hooks hostListHooks() const;
    void loadTermTheme();
    void openWindow();

    StoreHelper &m_store;
    TypeRegistry &m_registry;
    const DataProtection &m_protection;
    QUrl m_serviceUrl;
    Refusal m_refuse;
    QString m_damagedKeyCopy;
    bool m_damagedKeyShown = false;
    std::unique_ptr<HomeWindow> m_window;
    std::unique_ptr<MyApp> m_app;
};
