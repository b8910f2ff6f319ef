/*
 * Brings the desktop client up in a fixed order. run() prepares the store, claims the data folder
 * and registers services, serializers and controllers, then hands over to loadTermTheme(), whose
 * callback waits for the configuration before it sets the terminal theme, creates the host list's
 * controller and opens the window. Later steps fetch from the Locator what earlier ones put there,
 * so the order cannot be changed freely. A damaged key file or a repaired collection found before
 * the window exists is held back until showRepairs() can show it there.
 */
#include "view/desktop/home/app_startup.h"

#include "core/common/current_term_theme.h"
#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/common/theme_color_controller.h"
#include "core/logic/active_status/active_status_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/configs/configs_logic.h"
#include "core/logic/highlight/highlight_service_logic.h"
#include "core/http/online_services.h"
#include "core/model/record_adapters.h"
#include "core/session/session_services.h"
#include "core/ssh/ssh_connection.h"
#include "core/storage/store_helper.h"
#include "platform/data_protection.h"
#include "view/common/glass_dialog.h"
#include "view/common/snackbar.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/home/home_window.h"
#include "view/desktop/home/my_app.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/setting/setting_services.h"
#include "view/desktop/sync/cloud_download.h"
#include "view/desktop/sync/sync_password_prompt.h"
#include "view/desktop/term/dialogs/host_key_dialog_asker.h"
#include "view/desktop/term/dialogs/keyboard_interactive_dialog_prompter.h"
#include "view/desktop/term/all_code_send.h"
#include "view/desktop/term/highlight/highlight_settings_page.h"
#include "view/desktop/term/sftp/edited_files_menu.h"
#include "view/desktop/term/status_bar/status_bar_tools.h"
#include "view/desktop/term/term_log/term_log.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/term_state.h"
#include "view/desktop/term/tunnel/tunnel_widget.h"
#include "view/desktop/term/widget/shortcut_overlay.h"
#include "view/desktop/term/zmodem/zmodem_dialog_pickers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMessageBox>

#include <optional>

namespace {

// An empty setting becomes nullopt, so initTheme can tell "no theme chosen" from a name.
std::optional<QString> namedTheme(const QString &name)
{
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

// The status bar's tools that exist; the others stay unset and their buttons do nothing.
void registerStatusBarTools()
{
    // The lambdas look up their controllers when they are called, not here, so filling in the
    // tools does not create AiLogic or TermLogic by itself.
    StatusBarTools &tools = Locator::put<StatusBarTools>();
    tools.editedFiles = [](const QPoint &pointer) {
        // Without a host window the popup has no parent to open over, so the call does nothing.
        if (QWidget *window = GlassDialog::hostWindow())
            EditedFilesMenu::popup(window, pointer);
    };
    tools.sendToAll = [] { AllCodeSend::showDialog(); };
    tools.tunnels = [](const std::shared_ptr<TermModel> &session) { TunnelWidget::showDialog(session); };
    tools.highlights = [] { HighlightSettingsPage::showDialog(nullptr, HighlightSettingsPage::kHeightFromStatusBar); };
    tools.keyBindings = [] { ShortcutOverlay::show(nullptr); };
    tools.assistant = [] { Locator::getOrPut<AiLogic>().toggleVisible(); };
    tools.commands = [] { Locator::getOrPut<TermLogic>().openRight(PanelView::Commands); };
    tools.recordings = [] { TermLog::showDialog(); };
}

// Used when the constructor gets no refusal of its own. The box has no parent because no window
// exists yet, and it blocks until the user closes it. exit() acts on a running event loop, which
// is why run() has to be called from within one.
void refuseWithMessageBox(const QString &message)
{
    QMessageBox::critical(nullptr, AppStartup::kFolderInUseTitle, message);
    QCoreApplication::exit(AppStartup::kRefusedExitCode);
}

} // namespace

const QString AppStartup::kFolderInUseTitle = QStringLiteral("Ovrant 无法启动");
const QString AppStartup::kFolderInUseMessage =
    QStringLiteral("数据文件夹 %1 正被另一个正在运行的 Ovrant 使用。请先关闭那个 Ovrant，再重新启动。");
const QString AppStartup::kRepairTitle = QStringLiteral("数据已修复");
// %1 is the collection's name and %2 the path of the copy. showRepairs() fills both in one arg()
// call, so a "%2" inside a name would not be replaced in turn.
const QString AppStartup::kRepairMessage =
    QStringLiteral("数据集合“%1”的文件已损坏，已恢复其中完好的记录。损坏的原文件保存在：%2");

const QString AppStartup::kDamagedKeyTitle = QStringLiteral("数据保护密钥文件已损坏");
const QString AppStartup::kDamagedKeyMessage =
    QStringLiteral("本机的数据保护密钥文件已损坏，原文件保存在：%1。已换用新的密钥；此前保存的主机密码和私钥无法读取，"
                   "编辑时请重新填写。");

// The store, the registry and the protection are kept by reference and must outlive this object.
// An empty `refuse` selects the message box.
AppStartup::AppStartup(StoreHelper &store, TypeRegistry &registry, const DataProtection &protection, QUrl serviceUrl,
                       Refusal refuse)
    : m_store(store)
    , m_registry(registry)
    , m_protection(protection)
    , m_serviceUrl(std::move(serviceUrl))
    , m_refuse(refuse ? std::move(refuse) : Refusal(refuseWithMessageBox))
{
}

// Defined here because unique_ptr needs the complete HomeWindow and MyApp to delete them, and the
// header only declares both. Members are destroyed in reverse order, so m_app goes before the
// window it was built on.
AppStartup::~AppStartup() = default;

void AppStartup::run()
{
    // The claim below works on the store's engine and folder, so the store is initialised first.
    if (const Status rooted = m_store.initStore(); !rooted)
        return ErrorHook::report(rooted.error());
    // The claim has already reported the error and told the user, so there is nothing left to do
    // but stop.
    if (!claimDataFolder())
        return;
    // The repositories it registers only ask for their collections here; the first read comes
    // from the event loop, after the serializers below are in.
    registerServices(m_serviceUrl);
    if (const Status registered = registerRecordAdapters(m_registry, m_protection); !registered)
        return ErrorHook::report(registered.error());
    // Before any secret is read, so a damaged key file is told as such, not as a lost one.
    m_damagedKeyCopy = m_protection.damagedKeyCopy();
    // loadTermTheme() fetches this service with Locator::get, so it has to be registered before
    // that call.
    Locator::put<ConfigServiceLogic>();
    Locator::getOrPut<HighlightServiceLogic>();
    registerSessionServices();
    registerStatusBarTools();
    installCloudBackup();
    AppGlobals &globals = AppGlobals::shared();
    // The colour controller is constructed with this object, so it comes first. The chosen theme
    // is set later, by initTheme once the configuration has loaded.
    CurrentTermTheme &termTheme = Locator::put<CurrentTermTheme>();
    Locator::put<ThemeColorController>(termTheme, globals.mainThemeModel, globals.backGroundOpa);
    loadTermTheme();
}

HttpService &AppStartup::registerServices(const QUrl &serviceUrl)
{
    // A repeated call returns the registered service before the connect below, so one sign-out
    // does not navigate twice.
    if (HttpService *kept = Locator::find<HttpService>())
        return *kept;
    // Both are filled in by the callback passed to registerAll. The connect further down copies
    // the pointers, so the callback must have run by then.
    MenuLogic *menu = nullptr;
    IndexLogic *index = nullptr;
    // The service ends before the controllers its sign-out moves.
    HttpService &service = OnlineServices::registerAll(serviceUrl, [&menu, &index] {
        menu = &Locator::getOrPut<MenuLogic>();
        index = &Locator::getOrPut<IndexLogic>();
    });
    // The service is also the context object, so the connection ends with it. The menu selection
    // and the route change together to keep the side menu in step with the page.
    QObject::connect(&service, &HttpService::signedOut, &service, [menu, index] {
        menu->selectMenu(MenuState::kLoginKey);
        index->navigate(IndexState::kLoginRoute);
    });
    return service;
}

bool AppStartup::claimDataFolder()
{
    // Tells the two kinds of failure apart. The error hook gets the engine's error either way; the
    // user reads the folder-in-use text with the path if another copy holds the folder, and the
    // engine's error otherwise.
    bool heldElsewhere = false;
    const Status claimed = m_store.engine().claimFolder(&heldElsewhere);
    if (claimed)
        return true;
    ErrorHook::report(claimed.error());
    m_refuse(heldElsewhere ? kFolderInUseMessage.arg(QDir::toNativeSeparators(m_store.dataFolder()))
                           : claimed.error());
    return false;
}

void AppStartup::showRepairs()
{
    // This method runs again on each repaired signal, so the flag keeps the key notice from coming
    // back. The path is empty when no damaged key file was set aside.
    if (!m_damagedKeyCopy.isEmpty() && !m_damagedKeyShown) {
        m_damagedKeyShown = true;
        Toast::show(kDamagedKeyTitle, kDamagedKeyMessage.arg(QDir::toNativeSeparators(m_damagedKeyCopy)),
                    Toast::Kind::Warning, kRepairNoticeMs);
    }
    for (const StoreRepairs::Repair &repair : m_store.engine().repairs().takeUnseen())
        Toast::show(kRepairTitle, kRepairMessage.arg(repair.collection, QDir::toNativeSeparators(repair.copyPath)),
                    Toast::Kind::Warning, kRepairNoticeMs);
}

void AppStartup::registerSessionServices()
{
    auto &services = Locator::put<SessionServices>(SshConnection::knownHostsPathIn(m_store.dataFolder()));
    services.hostKeyAsker = std::make_shared<HostKeyDialogAsker>();
    services.keyboardInteractivePrompter = std::make_shared<KeyboardInteractiveDialogPrompter>();
    // One object fills both picker roles, and the shared pointers keep it alive as long as either
    // is held.
    const auto pickers = std::make_shared<ZmodemDialogPickers>();
    services.zmodemFolderPicker = pickers;
    services.zmodemFilePicker = pickers;
}

void AppStartup::installCloudBackup()
{
    HttpService::shared().cloudSync().setPasswordPrompt(&SyncPasswordPrompt::ask);
}

HostsLogic::Hooks AppStartup::hostListHooks() const
{
    HostsLogic::Hooks hooks;
    // The answer is fixed when the hooks are built, so run() must have stored m_damagedKeyCopy
    // before. Capturing the bool instead of `this` leaves the hook independent of this object's
    // lifetime.
    hooks.keyReplaced = [replaced = !m_damagedKeyCopy.isEmpty()] { return replaced; };
    // The host list's controller starts the automatic update check.
    hooks.checkUpdate = [] { SettingServices::configsLogic().checkUpdate(false); };
    // The upload reports its own outcome; the console gets the reason.
    hooks.sync = [] {
        HttpService::shared().autoSync([](Status uploaded) {
            if (!uploaded)
                qWarning().noquote() << uploaded.error();
        });
    };
    hooks.restore = &CloudDownload::open;
    return hooks;
}

void AppStartup::loadTermTheme()
{
    ConfigServiceLogic &configs = Locator::get<ConfigServiceLogic>();
    // The callback captures `this`, so this object has to stay alive until loading ends. A failed
    // load is reported and no window opens.
    configs.whenLoaded([this, &configs](Status loaded) {
        if (!loaded)
            return ErrorHook::report(loaded.error());
        // The setting is read inside the callback because the values are there only after loading.
        Locator::get<CurrentTermTheme>().initTheme(namedTheme(configs.state.values.get(config_key::termTheme)));
        Locator::put<ActiveStatusServiceLogic>();
        Locator::getOrPut<HostsLogic>(hostListHooks());
        // Comes last, so the window's pages find the theme and the controllers in place.
        openWindow();
    });
}

void AppStartup::openWindow()
{
    m_window = std::make_unique<HomeWindow>();
    m_window->showCentred();
    Snackbar::install(m_window.get());
    m_app = std::make_unique<MyApp>(*m_window);
    m_app->start();
    // Repairs made earlier sent their signal before this connection existed, so the direct call
    // afterwards picks them up. With the window as context, the connection ends when the window is
    // destroyed.
    QObject::connect(&m_store.engine().repairs(), &StoreRepairs::repaired, m_window.get(), [this] { showRepairs(); });
    showRepairs();
}
