// ovrant_screenshot --out FILE [--setting NAME=VALUE]... [--route ROUTE] [--hosts FILE] [--sshd]
//                   [--connect NAME [--type TEXT]] [--editor NAME|new [--tab N]] [--wait MS]
//                   [--stale-host-key] [--popup] [--notes FILE] [--note TITLE]
//                   [--commands] [--command-view panel|editor|new|send|send-all] [--replay FOLDER]
//                   [--online [--preview N] [--ask QUESTION] [--dialog cloud|account|sync]] [--shortcuts]
//                   [--carousel] [--scroll PX] [--update-card] [--tunnel PORT] [--zmodem-folder FOLDER]
//                   [--panel VIEW [--sftp-upload MIB] [--sftp-edit]]
// Starts Ovrant as a user would see it, but on a temporary data folder seeded with the given
// settings and hosts, and saves a picture of the main window. Nothing of the real user folders is
// read or written.

#include "command_sample.h"
#include "event_wait.h"
#include "fixed_folder_picker.h"
#include "host_sample.h"
#include "live_session.h"
#include "local_sshd.h"
#include "note_sample.h"
#include "online_sample.h"
#include "screenshot_options.h"
#include "sftp_sample.h"
#include "store_seeder.h"
#include "stored_host_lookup.h"
#include "window_picture.h"

#include "core/common/error_hooks.h"
#include "core/common/locator.h"
#include "core/logic/highlight/highlight_service_logic.h"
#include "core/logic/term/term_log_folder.h"
#include "core/session/session_services.h"
#include "core/ssh/ssh_connection.h"
#include "view/desktop/term/term_logic.h"
#include "core/storage/store_engine.h"
#include "core/storage/store_helper.h"
#include "platform/data_protection.h"
#include "view/desktop/home/app_startup.h"
#include "view/desktop/home/guarded_application.h"
#include "view/desktop/home/home_window.h"
#include "view/desktop/hosts/add/add_page.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/ai/ai_logic.h"
#include "view/desktop/market/command_market_card.h"
#include "view/desktop/market/command_market_page.h"
#include "view/desktop/term/dialogs/question_dialog.h"
#include "view/desktop/term/highlight/highlight_settings_page.h"
#include "view/desktop/term/term_log/term_log.h"
#include "view/desktop/term/tunnel/tunnel_widget.h"
#include "view/desktop/term/term_logic.h"
#include "view/common/overlay_service.h"
#include "view/desktop/setting/update_version.h"
#include "view/desktop/term/widget/shortcut_overlay.h"

#include <QComboBox>
#include <QDateTime>
#include <QScrollArea>
#include <QScrollBar>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUuid>

#include <optional>

namespace {

// Nothing listens there: requests fail fast and the UI shows its offline state.
const QUrl kUnreachableService(QStringLiteral("http://127.0.0.1:9"));
constexpr int kLayoutMs = 300;
const QString kSampleNotes = QStringLiteral("1. 终端支持AI命令翻译\n2. 监控面板可查看进程详情\n3. SFTP支持整个文件夹上传");

// Every folder the application keeps user data in points into `root`.
void redirectUserFolders(const QString &root)
{
    const QString home = root + QStringLiteral("/home");
    const QString runtime = root + QStringLiteral("/runtime");
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", (home + QStringLiteral("/.local/state")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QDir::setCurrent(root);
    // The seeded store lies in the working folder's "Ovrant", as on Windows.
    qputenv(StoreHelper::kDataFolderVariable.data(), (root + QStringLiteral("/Ovrant")).toLocal8Bit());
}

HomeWindow *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<HomeWindow *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

Result<std::optional<HostSample>> readSample(const ScreenshotOptions &options)
{
    if (options.hostsFile.isEmpty())
        return std::optional<HostSample>();
    Result<HostSample> sample = HostSample::read(options.hostsFile);
    if (!sample)
        return Result<std::optional<HostSample>>::failure(sample.error());
    if (sample.value().wantsSshd() && !options.sshd)
        return Result<std::optional<HostSample>>::failure(options.hostsFile + QStringLiteral(" has \"sshd\" hosts: add --sshd"));
    return std::optional<HostSample>(std::move(sample.value()));
}

// The sessions find the server's key among the accepted ones, so no question covers the picture.
Status startSshd(LocalSshd &sshd, std::optional<HostSample> &sample)
{
    if (Status started = sshd.start(); !started)
        return started;
    return sample ? sample->bindTo(sshd) : Status();
}

// A question dialog of the connection, once it has come up.
bool questionShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QuestionDialog *>(widget) && widget->isVisible())
            return true;
    return false;
}

// Through the dialog, as the user adds one: from the port here to the session's own sshd.
Status addTunnel(const std::shared_ptr<TermModel> &session, const QString &port)
{
    TunnelWidget::showDialog(session);
    TunnelWidget *dialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !dialog)
            dialog = widget->findChild<TunnelWidget *>();
    }
    if (!dialog)
        return Status::failure(QStringLiteral("the tunnel dialog did not open"));
    dialog->fields().at(1)->setText(port);
    dialog->fields().at(3)->setText(QString::number(session->host->port));
    dialog->fields().at(4)->setText(QStringLiteral("sshd"));
    dialog->addButton()->click();
    const bool started = EventWait::until([&] {
        const TermForwards::Runs runs = session->forwards.runs.value();
        return !runs.isEmpty() && runs.first().state != ForwardRun::State::Starting;
    });
    return started ? Status() : Status::failure(QStringLiteral("the tunnel did not start"));
}

// openRight closes the panel when it already shows the view; a new session may open it on the monitor.
void openPanel(PanelView view)
{
    TermLogic &logic = Locator::get<TermLogic>();
    if (logic.state.panelView.value() != view || logic.state.panelWidth.value() == 0)
        logic.openRight(view);
}

Status openSession(const ScreenshotOptions &options)
{
    if (options.connect.isEmpty())
        return {};
    // The connection waits for the user's answer about the changed key: the picture shows the question.
    if (options.staleHostKey) {
        const Result<std::shared_ptr<TermModel>> started = LiveSession::start(options.connect);
        if (!started)
            return Status::failure(started.error());
        return EventWait::until(questionShown) ? Status() : Status::failure(QStringLiteral("no host key question came up"));
    }
    if (!options.zmodemFolder.isEmpty())
        Locator::get<SessionServices>().zmodemFolderPicker = std::make_shared<FixedFolderPicker>(options.zmodemFolder);
    const Result<std::shared_ptr<TermModel>> session = LiveSession::open(options.connect);
    if (!session)
        return Status::failure(session.error());
    if (!options.typed.isEmpty())
        LiveSession::type(*session.value(), options.typed);
    if (options.split) {
        const Result<std::shared_ptr<TermModel>> split = LiveSession::split(*session.value());
        if (!split)
            return Status::failure(split.error());
        LiveSession::type(*split.value(), options.splitTyped);
    }
    if (options.panel >= 0)
        openPanel(PanelView(options.panel));
    if (!options.tunnelPort.isEmpty())
        return addTunnel(session.value(), options.tunnelPort);
    static SftpSample transfers;
    if (options.sftpUpload > 0)
        return transfers.start(options.sftpUpload);
    if (options.sftpEdit)
        return transfers.edit();
    return {};
}

// Each editor dialog has a controller of its own.
AddPage *openEditorPage()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *page = widget->isVisible() ? widget->findChild<AddPage *>() : nullptr)
            return page;
    }
    return nullptr;
}

Status openEditor(const ScreenshotOptions &options)
{
    if (options.editor.isEmpty())
        return {};
    QString hostId;
    if (options.editor != ScreenshotOptions::kNewHost) {
        const Result<QString> found = StoredHostLookup::idOf(options.editor);
        if (!found)
            return Status::failure(found.error());
        hostId = found.value();
    }
    AddPage::showDialog(hostId);
    AddPage *editor = openEditorPage();
    if (!editor)
        return Status::failure(QStringLiteral("the host editor did not open"));
    editor->logic().changeTab(options.editorTab);
    return {};
}

Status openPopup(const ScreenshotOptions &options)
{
    if (!options.popup)
        return {};
    // Once the page has laid out its fields.
    EventWait::until([] { return false; }, kLayoutMs);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        for (QComboBox *box : widget->findChildren<QComboBox *>()) {
            if (box->isVisible()) {
                box->showPopup();
                return {};
            }
        }
    }
    return Status::failure(QStringLiteral("no combo box is shown"));
}

// The viewer over the window, replaying the newest of the recordings copied from the folder.
Status openReplay(const ScreenshotOptions &options)
{
    if (options.replayFolder.isEmpty())
        return {};
    const QString logs = TermLogFolder::path();
    QDir().mkpath(logs);
    const QStringList names = QDir(options.replayFolder).entryList({QStringLiteral("*.log")}, QDir::Files);
    if (names.isEmpty())
        return Status::failure(options.replayFolder + QStringLiteral(" holds no .log file"));
    for (const QString &name : names)
        QFile::copy(options.replayFolder + u'/' + name, logs + u'/' + name);
    TermLog::showDialog();
    EventWait::until([] { return false; }, kLayoutMs);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *viewer = widget->isVisible() ? widget->findChild<TermLog *>() : nullptr) {
            viewer->openRecording(0);
            return {};
        }
    }
    return Status::failure(QStringLiteral("the replay viewer did not open"));
}

// Beside the seeded rule: one that colours error words, one whose pattern does not compile and whose colour
// text names no colour.
Status openHighlights(const ScreenshotOptions &options)
{
    if (!options.highlights)
        return {};
    HighlightServiceLogic &highlights = Locator::getOrPut<HighlightServiceLogic>();
    const QList<QStringList> samples{{"错误", "error|failed|失败", "#F44336"}, {"未闭合", "(unclosed", "#12345"}};
    for (const QStringList &sample : samples) {
        auto rule = std::make_shared<HighlightModel>();
        rule->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        rule->name = sample[0];
        rule->regex = sample[1];
        rule->color = sample[2];
        rule->createdAt = QDateTime::currentDateTime();
        highlights.addHighlight(rule);
    }
    HighlightSettingsPage::showDialog(mainWindow(), HighlightSettingsPage::kHeightFromStatusBar);
    return {};
}

// The preview of a market card, once the page has its cards.
Status openPreview(const ScreenshotOptions &options)
{
    if (options.preview < 0)
        return {};
    CommandMarketPage *page = nullptr;
    const bool listed = EventWait::until([&] {
        HomeWindow *window = mainWindow();
        page = window ? window->findChild<CommandMarketPage *>() : nullptr;
        return page && page->cards().size() > options.preview;
    });
    if (!listed)
        return Status::failure(QStringLiteral("the market shows no card %1").arg(options.preview));
    // The dialog's backdrop is a picture of the page: laid out first.
    EventWait::until([] { return false; }, kLayoutMs);
    page->openPreview(page->cards().at(options.preview)->record());
    return {};
}

Status ask(const ScreenshotOptions &options)
{
    if (!options.ask.isEmpty())
        Locator::getOrPut<AiLogic>().sendMessage(options.ask);
    return {};
}

// Once the page has laid out its column.
void scrollPage(int pixels)
{
    EventWait::until([] { return false; }, kLayoutMs);
    for (QScrollArea *area : mainWindow()->findChildren<QScrollArea *>()) {
        if (area->isVisible() && area->verticalScrollBar()->maximum() > 0) {
            area->verticalScrollBar()->setValue(pixels);
            return;
        }
    }
}

// What the picture shows once the window is up: a page, a session with what was typed into it,
// the host editor above them, an open drop-down list above all.
Status arrange(const ScreenshotOptions &options, OnlineSample *online)
{
    if (online) {
        if (Status signedIn = online->signIn(); !signedIn)
            return signedIn;
    }
    if (!options.notesFile.isEmpty()) {
        if (Status stored = NoteSample::store(options.notesFile); !stored)
            return stored;
    }
    if (!options.route.isEmpty())
        Locator::get<IndexLogic>().navigate(options.route);
    if (!options.note.isEmpty()) {
        if (Status opened = NoteSample::open(options.note); !opened)
            return opened;
    }
    if (Status opened = openSession(options); !opened)
        return opened;
    if (Status stored = options.commands ? CommandSample::store() : Status(); !stored)
        return stored;
    if (Status shown = options.commandView.isEmpty() ? Status() : CommandSample::open(options.commandView); !shown)
        return shown;
    if (Status edited = openEditor(options); !edited)
        return edited;
    if (Status replayed = openReplay(options); !replayed)
        return replayed;
    if (Status listed = openHighlights(options); !listed)
        return listed;
    if (Status previewed = openPreview(options); !previewed)
        return previewed;
    if (Status asked = ask(options); !asked)
        return asked;
    if (options.scroll > 0)
        scrollPage(options.scroll);
    if (options.updateCard)
        OverlayService::showOverlay(mainWindow(), new UpdateVersion(QStringLiteral("Ovrant-2.1.2.exe"), 20, kSampleNotes));
    if (options.shortcuts && !ShortcutOverlay::show(mainWindow()))
        return Status::failure(QStringLiteral("the key-binding editor did not open"));
    if (Status shown = options.dialog.isEmpty() ? Status() : OnlineSample::openDialog(options.dialog); !shown)
        return shown;
    return openPopup(options);
}

int fail(const QString &message)
{
    QTextStream(stderr) << "ovrant_screenshot: " << message << Qt::endl;
    return 1;
}

// Starts the application as the user would, arranges what the picture shows and takes it.
int show(GuardedApplication &app, const ScreenshotOptions &options, const DataProtection &protection)
{
    std::optional<OnlineSample> online;
    if (options.online)
        online.emplace();
    AppStartup startup(StoreHelper::instance(), StoreEngine::instance().registry(), protection,
                       online ? online->baseUrl() : kUnreachableService);
    startup.run();
    if (!EventWait::until([] { return mainWindow() != nullptr; }))
        return fail(QStringLiteral("the main window did not open"));
    if (Status arranged = arrange(options, online ? &*online : nullptr); !arranged)
        return fail(arranged.error());
    QTimer::singleShot(options.waitMs, &app, [&] {
        HomeWindow *window = mainWindow();
        const bool saved = window && WindowPicture::of(*window).save(options.out, "PNG");
        QTextStream(saved ? stdout : stderr) << (saved ? "saved " : "could not save ") << options.out << Qt::endl;
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const Result<ScreenshotOptions> parsed = ScreenshotOptions::parse(arguments);
    if (!parsed)
        return fail(parsed.error());
    const ScreenshotOptions &options = parsed.value();
    QTemporaryDir root;
    if (!root.isValid())
        return fail(root.errorString());
    redirectUserFolders(root.path());

    ErrorHooks::install();
    GuardedApplication app(argc, argv);
    const DataProtection protection;
    Result<std::optional<HostSample>> sample = readSample(options);
    if (!sample)
        return fail(sample.error());
    LocalSshd sshd;
    if (Status started = options.sshd ? startSshd(sshd, sample.value()) : Status(); !started)
        return fail(started.error());
    const HostSample *records = sample.value() ? &*sample.value() : nullptr;
    const Result<QString> folder = StoreSeeder::seed(root.path(), protection, options.settings, records, options.carousel);
    if (!folder)
        return fail(folder.error());
    const LocalSshd::Trust trust = options.staleHostKey ? LocalSshd::Trust::StaleKey : LocalSshd::Trust::CurrentKey;
    if (Status trusted = options.sshd ? sshd.trustIn(SshConnection::knownHostsPathIn(folder.value()), trust) : Status();
        !trusted)
        return fail(trusted.error());

    const int code = show(app, options, protection);
    // The sessions end their connections here, while the crypto library under them is still set up.
    Locator::reset();
    return code;
}
