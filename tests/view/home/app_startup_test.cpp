/*
 * Runs the application's start-up on a temporary folder and a fake online service, then checks
 * what the services hold and what the main window paints. start() builds the engine, registers the
 * StoreHelper, runs AppStartup and turns the event loop until the first paint and the start
 * request have been seen; stop() takes this down again, and restart() does both on the same
 * folder, so stored data carries over. The image helpers reduce a grabbed window to a few colours
 * to compare. Services live in the process-wide Locator, so references taken from it must not be
 * used after stop() or restart().
 */
#include "view/desktop/home/app_startup.h"

#include "core/common/current_term_theme.h"
#include "core/common/term_theme.h"
#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "core/logic/active_status/active_status_service_logic.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/highlight/highlight_service_logic.h"
#include "core/logic/hint/shortcut_search_service.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "core/logic/user/user_service_logic.h"
#include "core/session/session_services.h"
#include "core/storage/store_engine.h"
#include "core/storage/store_helper.h"
#include "platform/data_protection.h"
#include "platform/protection_key_file.h"
#include "support/fake_online_service.h"
#include "support/temp_data_folder.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/home/home_window.h"
#include "view/desktop/home/my_app.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/hosts/page/hosts_page.h"
#include "core/logic/configs/configs_logic.h"
#include "view/desktop/setting/background_card.h"
#include "view/desktop/setting/configs_page.h"
#include "view/desktop/menu/menu_search_field.h"
#include "view/look/custom_app_theme.h"
#include "view/common/ui_font.h"
#include "view/desktop/setting/theme_tile.h"
#include "core/logic/config/default_config_table.h"
#include "view/desktop/term/status_bar/status_bar_tools.h"
#include "view/home/registry_watching_backend.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using app_startup_test::RegistryWatchingBackend;

namespace {

// What the main window looked like when it was first shown and first painted.
class FirstFrame : public QObject
{
public:
    // Filled by the first event of its kind and left alone afterwards, so a later repaint in the
    // right colour cannot hide a wrong first frame.
    std::optional<QString> themeAtShow;
    std::optional<QColor> backgroundAtPaint;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application, the filter is handed the events of other objects too, and
        // lets them pass.
        const auto *window = qobject_cast<HomeWindow *>(watched);
        if (!window)
            return false;
        if (event->type() == QEvent::Show && !themeAtShow)
            themeAtShow = Locator::get<CurrentTermTheme>().currentThemeName.value();
        // The filter runs before the window handles the event, so this is the palette the first
        // frame is about to be drawn with.
        if (event->type() == QEvent::Paint && !backgroundAtPaint)
            backgroundAtPaint = window->palette().color(QPalette::Window);
        return false;
    }
};


// Channel by channel, the largest difference.
int distance(QRgb a, QRgb b)
{
    // For 0xFF000000 and 0xFF102030 the channels differ by 16, 32, 48 and 0, so the distance is
    // 48.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// The colour most pixels of `area` have: the background a page or a list is painted in.
QRgb dominant(const QImage &image, const QRect &area)
{
    // QRect's bottom() and right() are still inside the rectangle, hence the <= in both loops;
    // `area` has to lie within the image.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // value() gives 0 for a colour not counted, so the starting colour 0 loses to the first
        // entry unless it is in the image itself. On a tie the one met first stays, and an empty
        // area gives 0.
        if (it.value() > counts.value(most))
            most = it.key();
    }
    return most;
}

// The pixel of `area` that stands out most from `background`: the text drawn on it.
QRgb farthest(const QImage &image, const QRect &area, QRgb background)
{
    // Starts at distance 0, so an area in one flat colour returns `background` itself and a
    // contrast check on the result fails.
    QRgb far = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (distance(image.pixel(x, y), background) > distance(far, background))
                far = image.pixel(x, y);
        }
    }
    return far;
}

// Colours are compared as text in places so that a failed check prints them in hexadecimal rather
// than as decimal numbers.
QString hex(QRgb colour)
{
    return QString::number(colour, 16);
}

class AppStartupTest : public ::testing::Test
{
protected:
    AppStartupTest()
    {
        // The handler holds a pointer to this fixture, which is why the destructor has to replace
        // it.
        ErrorHook::setHandler([this](const QString &error) { hookErrors.append(error); });
    }

    ~AppStartupTest() override
    {
        // Stopped while the handler is still set, so errors raised on the way down still have a
        // place to go.
        stop();
        ErrorHook::setHandler({});
    }

    // Runs the whole sequence on the temporary folder and lets what it started finish.
    void start()
    {
        // A failed ASSERT leaves start() alone, not the test that called it; the test goes on
        // after the call.
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_fake.isListening());
        auto backend = std::make_unique<RegistryWatchingBackend>();
        // Taken before the move, as `backend` is empty afterwards. The engine owns the object, so
        // the pointer is good until stop() destroys the engine.
        m_backend = backend.get();
        m_engine = std::make_unique<StoreEngine>(std::move(backend));
        // The registry belongs to the engine, which is built around the backend, so the link back
        // can be made no earlier than here. It has to be there before start-up opens collections.
        m_backend->registry = &m_engine->registry();
        StoreHelper &helper = Locator::put<StoreHelper>(*m_engine, m_folder.path(), QString());
        // A new recorder for each run, installed before run() so that the window's first show is
        // not missed.
        m_frame.emplace();
        qApp->installEventFilter(&*m_frame);
        // Each run reads the key file afresh, as a new process does.
        m_protection.emplace(keyFolder());
        m_startup = std::make_unique<AppStartup>(helper, m_engine->registry(), *m_protection, m_fake.baseUrl());
        m_startup->run();
        QDeadlineTimer deadline(20000);
        // Either of the two may come first, so both are waited for. After 20 seconds the wait
        // gives up and leaves it to the test's own checks to fail.
        while (!(m_frame->backgroundAtPaint && started()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        settle();
    }

    void stop()
    {
        // Makes a second call harmless: the destructor also stops after tests that stopped by
        // themselves or never started.
        if (!m_engine)
            return;
        settle();
        qApp->removeEventFilter(&*m_frame);
        // The order follows who uses whom: start-up goes first, then the registered services,
        // among them the helper built on *m_engine, and the engine last.
        m_startup.reset();
        Locator::reset();
        bool closed = false;
        // Closing reports through a callback, so events are run until it comes or 10 seconds pass.
        // The callback writes to a local, and the engine is destroyed before that local goes.
        m_engine->close([&closed] { closed = true; });
        QDeadlineTimer deadline(10000);
        while (!closed && !deadline.hasExpired())
            QCoreApplication::processEvents();
        m_engine.reset();
    }

    void restart()
    {
        stop();
        // Without this, started() would be true at once because of the earlier run's request, and
        // start() might not wait for the new one.
        m_fake.clearRequests();
        start();
    }

    bool started() const { return !m_fake.requestsTo(MyApp::kStartRequestPath).isEmpty(); }

    static void settle()
    {
        // Counts turns, not time: processEvents() returns when nothing is pending, so this lets
        // chains of posted events run out. Work that depends on a timer or a reply needs a loop
        // with a deadline, as elsewhere in this fixture.
        for (int turn = 0; turn < 4000; ++turn)
            QCoreApplication::processEvents();
    }

    void updateSetting(const QString &name, const StoreValue &value)
    {
        // Stays empty until the write reports back, which lets the check below tell a time-out
        // from a finished write without reading an empty status.
        std::optional<Status> written;
        Locator::get<ConfigServiceLogic>().updateConfig(name, value, [&written](Status status) { written = status; });
        QDeadlineTimer deadline(10000);
        while (!written && !deadline.hasExpired())
            QCoreApplication::processEvents();
        ASSERT_TRUE(written && written->ok());
    }

    // The theme blends in; this waits until the window shows `expected` or gives up.
    quint32 windowBackgroundOnceItIs(quint32 expected) const
    {
        // The last colour seen is returned even after a time-out, so the caller's comparison shows
        // what the window had instead.
        QDeadlineTimer deadline(5000);
        while (windowBackground() != expected && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return windowBackground();
    }

    // Looked up on each call, because every run builds its own window; null when there is none.
    static HomeWindow *homeWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<HomeWindow *>(widget))
                return window;
        }
        return nullptr;
    }

    quint32 windowBackground() const
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<HomeWindow *>(widget))
                return window->palette().color(QPalette::Window).rgba();
        }
        // No window reads as fully transparent black, which none of the expected colours is.
        return 0;
    }

    // The helper is given the temporary folder itself, and its files land in this subfolder. The
    // keys lie beside it, so a test can damage one without touching the other.
    QString dataFolder() const { return m_folder.filePath(QStringLiteral("Ovrant")); }
    QString keyFolder() const { return m_folder.filePath(QStringLiteral("keys")); }

    // The window as the user sees it once its palette is the theme's, which may be before the blend
    // into it has ended: by then every widget has that palette too.
    QImage shownOnceThemed(QRgb background)
    {
        // Only the palette is waited for here. A strip that may be repainted later needs
        // grabbedOnce().
        EXPECT_EQ(hex(windowBackgroundOnceItIs(background)), hex(background));
        settle();
        return homeWindow()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // The palette reaches every widget while the theme blends in; the style sheet (popups, fields)
    // follows once the blend has ended.
    static void waitForThemeSheet()
    {
        // Worked out anew on each turn, since the dark flag may still change while the loop is
        // waiting.
        const auto sheet = [] {
            return Locator::get<ThemeColorController>().isDark.value() ? CustomAppTheme::darkStyleSheet()
                                                                      : CustomAppTheme::lightStyleSheet();
        };
        QDeadlineTimer deadline(5000);
        while (qApp->styleSheet() != sheet() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(qApp->styleSheet() == sheet()) << "the theme's style sheet";
        settle();
    }

    // The window once the strip `area` shows `expected`, give or take `tolerance`; repaints can trail the theme.
    static QImage grabbedOnce(const QRect &area, QRgb expected, int tolerance)
    {
        QDeadlineTimer deadline(5000);
        QImage window;
        // Events run before each grab, and one grab is taken in any case. On a time-out the last
        // picture is returned, so the caller has to compare it again.
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            window = homeWindow()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        } while (distance(dominant(window, area), expected) > tolerance && !deadline.hasExpired());
        return window;
    }

    // The first widget of its kind that `which` takes and that lies whole within the window.
    template <typename W>
    static W *shown(const std::function<bool(const W *)> &which)
    {
        // The predicate is asked last, so it sees visible widgets that fit in the window. Callers
        // have to name W, as it cannot be deduced from a lambda.
        for (W *widget : homeWindow()->findChildren<W *>()) {
            if (widget->isVisible() && homeWindow()->rect().contains(inWindow(widget)) && which(widget))
                return widget;
        }
        return nullptr;
    }

    // Gives the widget's place in window coordinates, which are also those of the grabbed image as
    // long as one logical pixel is one image pixel.
    static QRect inWindow(const QWidget *widget) { return QRect(widget->mapTo(homeWindow(), QPoint()), widget->size()); }

    // A strip down the page's left margin, below the caption row: nothing but the page background.
    static QRect marginOf(const QWidget *page)
    {
        const QRect area = inWindow(page);
        // A page at (200, 0) of 1000 x 700 gives the strip (202, 40) of 10 x 640, which ends 20
        // pixels above the page's lower edge.
        return QRect(area.left() + 2, area.top() + 40, 10, area.height() - 60);
    }

    QStringList hookErrors;
    // Outlives the single runs: stop() leaves the folder alone, so the next start() finds the data
    // and keys of the one before.
    TempDataFolder m_folder;
    std::optional<DataProtection> m_protection;
    FakeOnlineService m_fake;
    std::unique_ptr<StoreEngine> m_engine;
    RegistryWatchingBackend *m_backend = nullptr;
    std::optional<FirstFrame> m_frame;
    std::unique_ptr<AppStartup> m_startup;
};

TEST_F(AppStartupTest, FirstStartOpensEveryCollectionAfterAllSerializersAndShowsTheDarkDefault)
{
    // The search service is shared by the whole process, so it is given an empty list first; the
    // 29 hits then come from this start and not from an earlier test.
    ShortcutSearchService::instance().init({});
    start();
    EXPECT_EQ(ShortcutSearchService::instance().search(QStringLiteral("ls")).size(), 29) << "the hint index is built";
    EXPECT_TRUE(hookErrors.isEmpty()) << hookErrors.join('\n').toStdString();
    EXPECT_TRUE(m_backend->openedEarly.isEmpty()) << m_backend->openedEarly.join('\n').toStdString();
    // The exact count matters: start() waits for at least one request and would not notice a
    // repeated one.
    EXPECT_EQ(m_fake.requestsTo(MyApp::kStartRequestPath).size(), 1);

    for (const char *collection :
         {UserServiceLogic::collectionName, ConfigServiceLogic::collectionName, HostServiceLogic::collectionName,
          GroupServiceLogic::collectionName, CertificateServiceLogic::collectionName,
          CommandServiceLogic::commandCollectionName, CommandServiceLogic::groupCollectionName,
          NotesServiceLogic::collectionName, NoteGroupsServiceLogic::collectionName,
          ForwardServiceLogic::collectionName, ActiveStatusServiceLogic::collectionName,
          HighlightServiceLogic::collectionName}) {
        const QString file = StoreEngine::joinPath(dataFolder(), QString::fromLatin1(collection).toLower() + ".kvs");
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    }
    EXPECT_TRUE(Locator::get<ActiveStatusServiceLogic>().state.activeStatus.value());
    // The terminal colours addresses from the first start on.
    EXPECT_EQ(Locator::get<HighlightState>().highlights.size(), 1);

    // Sessions keep their host keys in the data folder and ask the user through the dialogs.
    const SessionServices &sessions = Locator::get<SessionServices>();
    // Both sides are made absolute, so the comparison does not hang on how each path was put
    // together.
    EXPECT_EQ(QFileInfo(sessions.knownHostsPath()).absolutePath(), QFileInfo(dataFolder()).absoluteFilePath());
    EXPECT_TRUE(sessions.hostKeyAsker && sessions.keyboardInteractivePrompter);

    // Every button of the host list and of the status bar has its tool.
    const HostsLogic::Hooks &hostList = Locator::get<HostsLogic>().hooks;
    EXPECT_TRUE(hostList.checkUpdate && hostList.sync && hostList.restore);
    const StatusBarTools &bar = Locator::get<StatusBarTools>();
    EXPECT_TRUE(bar.editedFiles && bar.sendToAll && bar.tunnels && bar.highlights && bar.keyBindings && bar.assistant && bar.commands &&
                bar.recordings);

    // Qt's own controls speak the UI's language too (a field's context menu, standard buttons).
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("复制(&C)"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));

    // Read from the recorder, not from the current state, as the theme could have been put right
    // after the window was shown.
    EXPECT_EQ(m_frame->themeAtShow, QStringLiteral("One Dark"));
    EXPECT_EQ(AppGlobals::shared().mainThemeModel.value(), ThemeColorController::kDarkThemeModel);
    EXPECT_EQ(m_frame->backgroundAtPaint.value_or(QColor()).rgba(), ThemeColorController::kInitialDarkBackground);

    // Picking a light terminal theme turns the window light.
    Locator::get<CurrentTermTheme>().currentThemeName.set(QStringLiteral("Nord Light"));
    // The theme model is expected to change within set() itself, while the window's colour blends
    // over and has to be waited for in the next check.
    EXPECT_EQ(AppGlobals::shared().mainThemeModel.value(), ThemeColorController::kLightThemeModel);
    EXPECT_EQ(windowBackgroundOnceItIs(0xFFECEFF4u), 0xFFECEFF4u);
}

TEST_F(AppStartupTest, ARestartShowsTheStoredThemeFromTheFirstFrame)
{
    start();
    updateSetting(QStringLiteral("term_theme"), QStringLiteral("Nord Light"));
    // Stored as a whole number, the kind start-up reads back; the next test stores a text here to
    // make that step fail.
    updateSetting(MyApp::kBackgroundOpacitySetting, qint64(80));
    restart();
    EXPECT_TRUE(hookErrors.isEmpty()) << hookErrors.join('\n').toStdString();
    EXPECT_TRUE(m_backend->openedEarly.isEmpty()) << m_backend->openedEarly.join('\n').toStdString();

    EXPECT_EQ(m_frame->themeAtShow, QStringLiteral("Nord Light"));
    // The transparency may or may not be loaded by the first frame; the colour is the theme's either way.
    EXPECT_EQ(m_frame->backgroundAtPaint.value_or(QColor()).rgb(), 0xFFECEFF4);
    EXPECT_EQ(AppGlobals::shared().mainThemeModel.value(), ThemeColorController::kLightThemeModel);
    EXPECT_EQ(AppGlobals::shared().backGroundOpa.value(), 80);
    // 80 % transparency leaves alpha 0.2.
    EXPECT_EQ(windowBackgroundOnceItIs(0x33ECEFF4u), 0x33ECEFF4u);
}

TEST_F(AppStartupTest, ASettingOfAnotherKindFailsOnlyItsOwnStep)
{
    start();
    updateSetting(MyApp::kBackgroundImageSetting, QStringLiteral("/pictures/sea.png"));
    updateSetting(MyApp::kBackgroundOpacitySetting, QStringLiteral("eighty"));
    restart();
    // restart() does not clear hookErrors, so this one error is the total of both runs and of the
    // two updates between them.
    ASSERT_EQ(hookErrors.size(), 1);
    EXPECT_TRUE(hookErrors.first().contains(MyApp::kBackgroundOpacitySetting)) << hookErrors.first().toStdString();
    hookErrors.clear();
    // The picture is a valid setting stored next to the bad one, so finding it applied shows that
    // the failure stayed within its own step.
    EXPECT_EQ(AppGlobals::shared().backGroundImg.value(), QStringLiteral("/pictures/sea.png"));
    EXPECT_EQ(AppGlobals::shared().backGroundOpa.value(), 0);
    EXPECT_TRUE(started());
}

TEST_F(AppStartupTest, ABackgroundChangedInTheSettingsReachesTheRunningWindow)
{
    start();
    const AppGlobals &globals = AppGlobals::shared();
    updateSetting(MyApp::kBackgroundImageSetting, QStringLiteral("/pictures/sea.png"));
    updateSetting(MyApp::kBackgroundOpacitySetting, qint64(80));
    EXPECT_EQ(globals.backGroundImg.value(), QStringLiteral("/pictures/sea.png"));
    EXPECT_EQ(globals.backGroundOpa.value(), 80);
    // 80 % transparency leaves 0.2 x 255 = 51, or 0x33, as alpha. The mask removes the default
    // colour's own alpha before the new one is put in.
    const quint32 transparent = 0x33000000u | (ThemeColorController::kInitialDarkBackground & 0x00FFFFFFu);
    EXPECT_EQ(windowBackgroundOnceItIs(transparent), transparent);

    // The way back: an empty path and 0 % have to bring the opaque default colour back in the same
    // run.
    updateSetting(MyApp::kBackgroundImageSetting, QString());
    updateSetting(MyApp::kBackgroundOpacitySetting, qint64(0));
    EXPECT_EQ(globals.backGroundImg.value(), QString());
    EXPECT_EQ(windowBackgroundOnceItIs(ThemeColorController::kInitialDarkBackground),
              ThemeColorController::kInitialDarkBackground);
    EXPECT_TRUE(hookErrors.isEmpty()) << hookErrors.join('\n').toStdString();
}

TEST_F(AppStartupTest, ARepairedCollectionIsShownOnceInTheWindow)
{
    start();
    // Two hosts are stored so that one can be lost to the damage while the other shows that the
    // rest was rescued.
    for (const char *id : {"h1", "h2"}) {
        auto host = std::make_shared<HostModel>();
        host->id = QString::fromLatin1(id);
        std::optional<Status> added;
        Locator::get<HostServiceLogic>().addHost(host, [&added](Status status) { added = status; });
        QDeadlineTimer deadline(10000);
        while (!added && !deadline.hasExpired())
            QCoreApplication::processEvents();
        ASSERT_TRUE(added && added->ok());
    }
    // The engine has to be closed before the file is changed by hand, so that it neither holds the
    // file nor writes to it afterwards.
    stop();
    const QString hostsFile = dataFolder() + QStringLiteral("/hosts.kvs");
    QFile file(hostsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Flips a single bit and keeps the file's length. The byte lies near the start, in what was
    // written for h1, so h2 is the host expected to survive.
    bytes[10] = char(bytes[10] ^ 0x20);
    // readAll() left the position at the end; without going back, the bytes would be appended
    // instead of replacing the old ones.
    file.seek(0);
    file.write(bytes);
    file.close();

    start();
    EXPECT_FALSE(m_engine->repairs().holdsBackups()) << "the window has shown it";
    QStringList shown;
    // Hidden labels are found as well, so the single match asserted below means the repair is told
    // once in the whole window.
    for (const QLabel *label : homeWindow()->findChildren<QLabel *>()) {
        if (label->text().contains(QStringLiteral("hosts")))
            shown << label->text();
    }
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    // The end of the copy's name is not known beforehand, so a pattern finds it and the message is
    // then checked against the real name.
    const QStringList copies = QDir(dataFolder()).entryList({QStringLiteral("hosts.kvs.damaged-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(shown[0].contains(QDir::toNativeSeparators(dataFolder() + QLatin1Char('/') + copies[0])))
        << shown[0].toStdString();
    const auto &hosts = Locator::get<HostServiceLogic>().state.hosts.value();
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0]->id, QStringLiteral("h2"));
}

// A key file cut short is told as damaged, with where it was kept; the secrets it sealed are
// asked for again, and a new password is saved under the new key.
TEST_F(AppStartupTest, ADamagedKeyFileIsToldAsSuchAndSecretsAreSavedUnderANewKey)
{
    // Saves a host and waits for the outcome. A time-out becomes a failed status, so callers can
    // assert the result directly; the first call adds h1, which the fresh store does not hold yet.
    const auto store = [](std::shared_ptr<HostModel> host) {
        std::optional<Status> stored;
        Locator::get<HostServiceLogic>().updateHost(std::move(host), [&stored](Status status) { stored = status; });
        QDeadlineTimer deadline(10000);
        while (!stored && !deadline.hasExpired())
            QCoreApplication::processEvents();
        return stored.value_or(Status::failure(QStringLiteral("timed out")));
    };
    start();
    auto host = std::make_shared<HostModel>();
    host->id = QStringLiteral("h1");
    host->password = QStringLiteral("old secret");
    ASSERT_TRUE(store(host));
    stop();
    // Cut while nothing is running. The next start() builds its DataProtection anew from the key
    // folder and so meets the short file.
    ASSERT_TRUE(QFile::resize(ProtectionKeyFile::path(keyFolder()), 10));

    start();
    QStringList shown;
    for (const QLabel *label : homeWindow()->findChildren<QLabel *>())
        shown << label->text();
    const QStringList copies = QDir(keyFolder()).entryList({QStringLiteral("data-protection.key.damaged-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    // Still 10 bytes long, so the damaged file was put aside as it was and not overwritten by the
    // new key.
    EXPECT_EQ(QFileInfo(QDir(keyFolder()).filePath(copies[0])).size(), 10);
    const QString told = AppStartup::kDamagedKeyMessage.arg(QDir::toNativeSeparators(QDir(keyFolder()).filePath(copies[0])));
    EXPECT_TRUE(shown.contains(AppStartup::kDamagedKeyTitle)) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown.contains(told)) << shown.join('\n').toStdString();
    EXPECT_FALSE(shown.contains(QString::fromUtf8(HostsLogic::kUnreadableSecretsText))) << "not told as a lost key";

    const auto stored = Locator::get<HostServiceLogic>().getHostById(QStringLiteral("h1"));
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->unreadableSecrets.empty()) << "shown as unreadable and asked for again";
    // A copy is edited, so the host handed out by the service stays as it is until updateHost()
    // takes the change.
    auto edited = std::make_shared<HostModel>(*stored);
    edited->password = QStringLiteral("new secret");
    // The mark goes together with the new password; left in place, it would still call the secret
    // unreadable.
    edited->unreadableSecrets.clear();
    ASSERT_TRUE(store(edited));
    // The new run reads the key file afresh, so getting the password back shows that the new key
    // was saved and not just held in memory.
    restart();
    EXPECT_EQ(Locator::get<HostServiceLogic>().getHostById(QStringLiteral("h1"))->password, QStringLiteral("new secret"));
    EXPECT_TRUE(hookErrors.isEmpty()) << hookErrors.join('\n').toStdString();
}

TEST_F(AppStartupTest, ASecondCopyIsRefusedBeforeItOpensAnything)
{
    // Plays the part of the first copy: it claims the folder and holds it to the end of the test,
    // as locals are destroyed in reverse order.
    StoreEngine holder;
    holder.init(dataFolder());
    bool heldElsewhere = true;
    ASSERT_TRUE(holder.claimFolder(&heldElsewhere));

    StoreEngine engine;
    // Kept as a local instead of being put in the Locator, and start() is not called, so whatever
    // the Locator holds afterwards would have come from this start-up.
    StoreHelper helper(engine, m_folder.path(), QString());
    QStringList refusals;
    const DataProtection protection(keyFolder());
    // The extra argument receives the refusal, so the test can read the message that the user
    // would be told.
    AppStartup startup(helper, engine.registry(), protection, m_fake.baseUrl(),
                       [&refusals](const QString &message) { refusals << message; });
    startup.run();
    settle();
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals[0], AppStartup::kFolderInUseMessage.arg(QDir::toNativeSeparators(dataFolder())));
    EXPECT_FALSE(Locator::find<HttpService>()) << "nothing was started";
    EXPECT_FALSE(QFile::exists(dataFolder() + QStringLiteral("/hosts.kvs")));
    hookErrors.clear();
}

} // namespace

TEST_F(AppStartupTest, AThemePickedOnTheSettingsPageDrawsTheNextStartFromItsFirstFrame)
{
    start();
    Locator::get<IndexLogic>().navigate(QStringLiteral("/setting"));
    settle();
    ThemeTile *nord = nullptr;
    for (ThemeTile *tile : homeWindow()->findChildren<ThemeTile *>()) {
        if (tile->name() == QStringLiteral("Nord Light"))
            nord = tile;
    }
    ASSERT_NE(nord, nullptr);
    QTest::mouseClick(nord, Qt::LeftButton);
    // Nothing waits for the click's write here. stop() lets pending events run out before it
    // closes the engine, and that is when the choice gets stored.
    restart();
    EXPECT_TRUE(hookErrors.isEmpty()) << hookErrors.join('\n').toStdString();
    EXPECT_EQ(m_frame->themeAtShow, QStringLiteral("Nord Light"));
    // If nothing had been painted, value_or() would give an invalid colour, whose rgba() is opaque
    // black, and the check would fail without reading an empty optional.
    EXPECT_EQ(m_frame->backgroundAtPaint.value_or(QColor()).rgba(), 0xFFECEFF4u);
    EXPECT_EQ(Locator::get<CurrentTermTheme>().currentTheme(), *TermTheme::getThemeByName(u"Nord Light"));
}

TEST_F(AppStartupTest, TheHostListStartsOneQuietUpdateCheck)
{
    start();
    QDeadlineTimer deadline(10000);
    // start() does not wait for this request, so the test does. The settle() after the loop gives
    // a second, unwanted request time to show up in the count.
    while (m_fake.requestsTo(QStringLiteral("/versions/0")).isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    settle();
    EXPECT_EQ(m_fake.requestsTo(QStringLiteral("/versions/0")).size(), 1);
    for (const QLabel *label : homeWindow()->findChildren<QLabel *>())
        EXPECT_FALSE(label->isVisible() && label->text().contains(QStringLiteral("最新版本"))) << "an automatic check says nothing";
}

// Checked on a page that was built before the change: a page built after it would be right anyway.
TEST_F(AppStartupTest, EveryThemeChangeShowsAtOnceOnTheOpenPageItsTitleAndItsDropDowns)
{
    start();
    // The page is looked up by a function because the widget may not exist until its route has
    // been opened.
    const struct
    {
        const char *route;
        QString title;
        std::function<QWidget *()> page;
    } pages[] = {
        {"/hosts", QString::fromUtf8(HostsPage::kTitle), [] { return homeWindow()->findChild<HostsPage *>(); }},
        {"/setting", QString::fromUtf8(default_config::terminalGroup), [] { return homeWindow()->findChild<ConfigsPage *>(); }},
    };
    // Starting from the default One Dark, this order covers dark to light, light to dark, and dark
    // to dark at the end. It finishes on One Dark, so the second page starts from the same theme
    // as the first.
    const char16_t *themes[] = {u"Nord Light", u"Dracula", u"Material Light", u"Dracula", u"One Dark"};
    for (const auto &page : pages) {
        Locator::get<IndexLogic>().navigate(QString::fromLatin1(page.route));
        settle();
        for (const char16_t *theme : themes) {
            const QString name = QString::fromUtf16(theme);
            SCOPED_TRACE(std::string(page.route) + " in " + name.toStdString());
            Locator::get<CurrentTermTheme>().currentThemeName.set(name);
            const bool dark = TermTheme::isDarkTerminalTheme(name);
            // The alpha bits are set because the window is opaque here, and the grabbed pixels are
            // compared with their alpha.
            const QRgb background = TermTheme::getThemeByName(name)->background() | 0xFF000000u;
            const QRgb text = dark ? 0xFFFFFFFFu : 0xFF000000u;
            const QImage window = shownOnceThemed(background);

            ASSERT_NE(page.page(), nullptr);
            EXPECT_EQ(hex(dominant(window, marginOf(page.page()))), hex(background)) << "the page background";
            const QLabel *title = shown<QLabel>([&](const QLabel *label) { return label->text() == page.title; });
            ASSERT_NE(title, nullptr);
            // Smoothed letters may not reach the full text colour at any pixel, so a distance of
            // up to 40 is accepted.
            EXPECT_LE(distance(farthest(window, inWindow(title), background), text), 40) << "the title's text";

            // Fields and popups take their colours from the style sheet, which is set after the
            // blend. The picture taken above may be too early for them, so the window is grabbed
            // again below.
            waitForThemeSheet();
            QComboBox *combo = shown<QComboBox>([](const QComboBox *) { return true; });
            ASSERT_NE(combo, nullptr);
            const QImage settled = homeWindow()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const QRect field = inWindow(combo);
            const QRgb fieldColour = dominant(settled, field);
            // No fixed colour is expected of the field, just a strong contrast: dark text on a
            // dark field would stay under 120.
            EXPECT_GE(distance(farthest(settled, field, fieldColour), fieldColour), 120) << "the drop-down's text";
            combo->showPopup();
            settle();
            // The open list is a window of its own and does not appear in a grab of the main
            // window.
            const QImage list = combo->view()->window()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const QRgb listColour = dominant(list, list.rect());
            // Either colour will do for the list: the terminal theme's background or the plain
            // dark or light one.
            const QRgb scheme = dark ? 0xFF121212u : 0xFFFFFFFFu;
            EXPECT_TRUE(listColour == background || listColour == scheme) << "the open list: " << hex(listColour).toStdString();
            EXPECT_GE(distance(farthest(list, list.rect(), listColour), listColour), 120) << "the open list's entries";
            // Closed before the next round, which changes the theme and picks a drop-down afresh.
            combo->hidePopup();
            settle();
        }
    }
}

TEST_F(AppStartupTest, APictureShowsAtOnceAndClearingItLeavesTheWindowAsOpaqueAsItsSetting)
{
    start();
    Locator::get<IndexLogic>().navigate(QStringLiteral("/setting"));
    settle();
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = m_folder.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(picture));
    const QRgb background = ThemeColorController::kInitialDarkBackground;

    // What "选择背景图" does once the file is picked: the transparency rises from 0 to 80 %.
    Locator::get<ConfigsLogic>().setBackGroundImage(picture);
    shownOnceThemed(0x33000000u | (background & 0x00FFFFFFu));
    // The page colour lies at 0.2 over pure red. A background of (20, 20, 20) gives 204 + 4 = 208
    // for red and 4 for green and blue.
    const QRgb blended = qRgb(qRound(0.8 * 255 + 0.2 * qRed(background)), qRound(0.2 * qGreen(background)),
                              qRound(0.2 * qBlue(background)));
    const QRect margin = marginOf(homeWindow()->findChild<ConfigsPage *>());
    // The picture may reach the screen after the palette has settled, so the strip is waited for;
    // 8 leaves room for rounding in the blend.
    const QImage withPicture = grabbedOnce(margin, blended, 8);
    EXPECT_LE(distance(dominant(withPicture, margin), blended), 8)
        << hex(dominant(withPicture, margin)).toStdString() << " for " << hex(blended).toStdString();

    // shown() takes only widgets that lie whole within the window, so the card is scrolled into
    // view before its button is looked for.
    homeWindow()->findChild<ConfigsPage *>()->ensureWidgetVisible(homeWindow()->findChild<BackgroundCard *>());
    settle();
    QPushButton *clear = shown<QPushButton>([](const QPushButton *button) {
        return button->text() == QCoreApplication::translate("BackgroundCard", BackgroundCard::kClear);
    });
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    // Called for its waiting and its check of the palette; the picture it returns is not needed.
    shownOnceThemed(background);
    // A flat opaque colour needs no rounding, so the tolerance is 0 and a remaining trace of the
    // picture fails.
    const QImage cleared = grabbedOnce(margin, background, 0);
    EXPECT_EQ(hex(dominant(cleared, margin)), hex(background)) << "opaque, as 0 % says";
}

TEST_F(AppStartupTest, TheUiFontSettingDressesTheOpenPageAtOnceAndTheNextStart)
{
    // Asks for the face really used, not the one requested. An empty name stands for a title that
    // is not on show, so the comparison fails instead of following a null pointer.
    const auto familyOfTitle = [this] {
        const QLabel *title = shown<QLabel>([](const QLabel *label) { return label->text() == QString::fromUtf8(HostsPage::kTitle); });
        return title ? QFontInfo(title->font()).family() : QString();
    };
    start();
    EXPECT_EQ(familyOfTitle(), QString(UiFont::kFamily));
    updateSetting(QStringLiteral("font_family"), QStringLiteral("DejaVu Serif"));
    settle();
    EXPECT_EQ(familyOfTitle(), QStringLiteral("DejaVu Serif"));
    // A field outside the hosts page is checked as well, since the setting is meant for the whole
    // window.
    const QLineEdit *menuSearch = homeWindow()->findChild<MenuSearchField *>()->edit();
    EXPECT_EQ(QFontInfo(menuSearch->font()).family(), QStringLiteral("DejaVu Serif"));
    restart();
    EXPECT_EQ(familyOfTitle(), QStringLiteral("DejaVu Serif"));
    // Goes back through the setting itself, which shows that the default value leads to the
    // built-in face even after another family was in use.
    updateSetting(QStringLiteral("font_family"), UiFont::kDefaultSetting.toString());
    settle();
    EXPECT_EQ(familyOfTitle(), QString(UiFont::kFamily));
}
