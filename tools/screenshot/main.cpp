// ovrant_screenshot --out FILE [--setting NAME=VALUE]... [--route ROUTE] [--wait MS]
// Starts Ovrant as a user would see it, but on a temporary data folder seeded with the given
// settings, and saves a picture of the main window. Nothing of the real user folders is read
// or written.

#include "core/common/error_hooks.h"
#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "core/model/record_adapters.h"
#include "core/storage/store_engine.h"
#include "core/storage/store_helper.h"
#include "platform/data_protection.h"
#include "view/desktop/home/app_startup.h"
#include "view/desktop/home/guarded_application.h"
#include "view/desktop/home/home_window.h"
#include "view/desktop/index/index_logic.h"

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

// Nothing listens there: requests fail fast and the UI shows its offline state.
const QUrl kUnreachableService(QStringLiteral("http://127.0.0.1:9"));
constexpr int kSettleMs = 20000;

struct Options
{
    QString out;
    QList<std::pair<QString, QString>> settings;
    QString route;
    int waitMs = 1500;
};

std::optional<Options> parse(const QStringList &arguments, QString &error)
{
    QCommandLineParser parser;
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG file to write"), QStringLiteral("file"));
    const QCommandLineOption setting(QStringLiteral("setting"), QStringLiteral("stored setting"), QStringLiteral("name=value"));
    const QCommandLineOption route(QStringLiteral("route"), QStringLiteral("page to open"), QStringLiteral("route"));
    const QCommandLineOption wait(QStringLiteral("wait"), QStringLiteral("milliseconds before the picture"), QStringLiteral("ms"));
    parser.addOptions({out, setting, route, wait});
    if (!parser.parse(arguments) || !parser.isSet(out)) {
        error = parser.errorText().isEmpty() ? QStringLiteral("--out FILE is required") : parser.errorText();
        return std::nullopt;
    }
    Options options{parser.value(out), {}, parser.value(route), parser.isSet(wait) ? parser.value(wait).toInt() : 1500};
    for (const QString &pair : parser.values(setting)) {
        const qsizetype equals = pair.indexOf(u'=');
        if (equals <= 0) {
            error = QStringLiteral("--setting wants NAME=VALUE, not %1").arg(pair);
            return std::nullopt;
        }
        options.settings.append({pair.left(equals), pair.mid(equals + 1)});
    }
    return options;
}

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
}

bool waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(kSettleMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The text of a setting in the kind of the value stored for it.
Result<StoreValue> valueLike(const Result<ConfigServiceLogic::Ptr> &stored, const QString &name, const QString &text)
{
    if (!stored)
        return Result<StoreValue>::failure(stored.error());
    if (!stored.value())
        return Result<StoreValue>::failure(QStringLiteral("there is no setting %1").arg(name));
    bool ok = true;
    StoreValue value;
    switch (stored.value()->value.kind()) {
    case StoreValue::Kind::Int:
        value = text.toLongLong(&ok);
        break;
    case StoreValue::Kind::Double:
        value = text.toDouble(&ok);
        break;
    case StoreValue::Kind::Bool:
        ok = text == QStringLiteral("true") || text == QStringLiteral("false");
        value = text == QStringLiteral("true");
        break;
    default:
        value = text;
    }
    if (!ok)
        return Result<StoreValue>::failure(QStringLiteral("%1 is no value for %2").arg(text, name));
    return value;
}

Status seedSetting(ConfigServiceLogic &configs, const QString &name, const QString &text)
{
    std::optional<Status> outcome;
    const auto answer = [&outcome](Status status) { outcome = std::move(status); };
    configs.loadConfig(name, [&](Result<ConfigServiceLogic::Ptr> item) {
        const Result<StoreValue> value = valueLike(item, name, text);
        if (!value)
            return answer(Status::failure(value.error()));
        configs.updateConfig(name, value.value(), answer);
    });
    if (!waitFor([&outcome] { return outcome.has_value(); }))
        return Status::failure(QStringLiteral("the store did not answer"));
    return *outcome;
}

Status seedAll(ConfigServiceLogic &configs, const Options &options)
{
    // A fresh store holds the settings once the default table is merged in.
    if (!waitFor([&configs] { return configs.state.configs.size() > 0; }))
        return Status::failure(QStringLiteral("the settings were not merged"));
    for (const auto &[name, text] : options.settings) {
        if (Status seeded = seedSetting(configs, name, text); !seeded)
            return seeded;
    }
    return {};
}

// A store of its own, closed again before the real start: the start-up sequence then reads
// the settings from the file like any later start would.
Status seedSettings(const Options &options, const QString &root, const DataProtection &protection)
{
    if (options.settings.isEmpty())
        return {};
    StoreEngine engine;
    if (Status registered = registerRecordAdapters(engine.registry(), protection); !registered)
        return registered;
    StoreHelper &helper = Locator::put<StoreHelper>(engine, root, QString());
    if (Status rooted = helper.initStore(); !rooted)
        return rooted;
    const Status seeded = seedAll(Locator::put<ConfigServiceLogic>(), options);
    Locator::reset();
    bool closed = false;
    engine.close([&closed] { closed = true; });
    waitFor([&closed] { return closed; });
    return seeded;
}

HomeWindow *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<HomeWindow *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

int fail(const QString &message)
{
    QTextStream(stderr) << "ovrant_screenshot: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QString error;
    const std::optional<Options> options = parse(arguments, error);
    if (!options)
        return fail(error);
    QTemporaryDir root;
    if (!root.isValid())
        return fail(root.errorString());
    redirectUserFolders(root.path());

    ErrorHooks::install();
    GuardedApplication app(argc, argv);
    const DataProtection protection;
    if (Status seeded = seedSettings(*options, root.path(), protection); !seeded)
        return fail(seeded.error());

    AppStartup startup(StoreHelper::instance(), StoreEngine::instance().registry(), protection, kUnreachableService);
    startup.run();
    if (!waitFor([] { return mainWindow() != nullptr; }))
        return fail(QStringLiteral("the main window did not open"));
    if (!options->route.isEmpty())
        Locator::get<IndexLogic>().navigate(options->route);
    QTimer::singleShot(options->waitMs, &app, [&] {
        HomeWindow *window = mainWindow();
        const bool saved = window && window->grab().save(options->out, "PNG");
        QTextStream(saved ? stdout : stderr) << (saved ? "saved " : "could not save ") << options->out << Qt::endl;
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
