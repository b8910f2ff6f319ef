/*
 * Sets up a complete working instance of the application's storage and online services in a
 * temporary folder, so tests can sign in, upload and restore backups. Construction opens the
 * store, installs handlers that record messages, registers the services and waits for the
 * configuration to load. The asynchronous operations are wrapped to look synchronous: each starts
 * the call, then runs the event loop until its callback has filled an optional. Locator and
 * handlers are global, so the destructor has to clear them before another machine is made.
 */
#include "backup_machine.h"
#include "core/http/online_services.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/common/snackbar_notice.h"
#include "core/http/http_service.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/user/sync_bundle.h"
#include "core/logic/user/user_service_logic.h"
#include "core/model/record_adapters.h"
#include "core/storage/store_helper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace backup_test {

// The condition is called many times and once more at the end, so it must be repeatable and still
// hold after the extra turns. A condition that is true from the start simply lets pending events
// run.
bool waitUntil(const std::function<bool()> &ready, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!ready() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The repositories' chains after the condition (reloads, checks) finish too.
    for (int turn = 0; turn < 2000; ++turn)
        QCoreApplication::processEvents();
    return ready();
}

BackupMachine::BackupMachine(const QUrl &serviceUrl, const Services &registerServices,
                             std::unique_ptr<StoreFileBackend> files)
    : m_protection(m_folder.filePath(QStringLiteral("keys"))), m_engine(std::move(files))
{
    // The adapters go into the engine's registry before the store is opened.
    EXPECT_TRUE(registerRecordAdapters(m_engine.registry(), m_protection));
    StoreHelper &helper = Locator::put<StoreHelper>(m_engine, m_folder.path(), QString());
    EXPECT_TRUE(helper.initStore());
    // These handlers capture this, so they must not outlive the object; the destructor replaces
    // them with empty ones.
    Toast::setHandler([this](const QString &title, const QString &message, Toast::Kind, int) {
        toasts.append({title, message});
    });
    SnackbarNotice::setHandler([this](const QString &title, const QString &message) {
        snackbars.append({title, message});
    });
    ErrorHook::setHandler([this](const QString &error) { hookErrors.append(error); });
    if (registerServices)
        registerServices(serviceUrl);
    else
        OnlineServices::registerAll(serviceUrl);
    // Possible only once the services are registered, because cloud() goes through the shared
    // HttpService. The prompt is answered at once with the preset answer, and counted.
    cloud().setPasswordPrompt([this](auto reply) {
        ++prompts;
        reply(answer);
    });
    bool loaded = false;
    Locator::get<ConfigServiceLogic>().whenLoaded([&loaded](Status) { loaded = true; });
    EXPECT_TRUE(waitUntil([&loaded] { return loaded; }));
}

BackupMachine::~BackupMachine()
{
    // Lets work already under way finish while the services still exist.
    waitUntil([] { return true; });
    // Drops the registered services before the engine they were set up with is closed.
    Locator::reset();
    Toast::setHandler({});
    SnackbarNotice::setHandler({});
    ErrorHook::setHandler({});
    bool closed = false;
    // Closing reports back through a callback, so the event loop has to run until it does; the
    // engine member is destroyed after that.
    m_engine.close([&closed] { closed = true; });
    waitUntil([&closed] { return closed; });
}

CloudSync &BackupMachine::cloud()
{
    return HttpService::shared().cloudSync();
}

void BackupMachine::signIn(const QJsonObject &account)
{
    Result<std::shared_ptr<UserModel>> user = UserModel::fromJson(account);
    ASSERT_TRUE(user);
    // An empty optional means no answer yet, which keeps a timeout apart from an answer that
    // reports failure.
    std::optional<Status> stored;
    Locator::get<UserServiceLogic>().addUser(user.value(), [&stored](Status status) { stored = status; });
    ASSERT_TRUE(waitUntil([&stored] { return stored.has_value(); }));
    ASSERT_TRUE(stored->ok()) << stored->error().toStdString();
}

void BackupMachine::setSyncTime(qint64 value)
{
    std::optional<Status> set;
    Locator::get<ConfigServiceLogic>().updateConfig(QStringLiteral("sync_time"), StoreValue(value),
                                                    [&set](Status status) { set = status; });
    ASSERT_TRUE(waitUntil([&set] { return set.has_value(); }));
    ASSERT_TRUE(set->ok());
}

Status BackupMachine::upload()
{
    return run([this](CloudSync::Finished done) { cloud().autoSync(done); });
}

Status BackupMachine::restore(const QString &id)
{
    return run([this, id](CloudSync::Finished done) { cloud().syncFromServer(id, done); });
}

// Shared by upload and restore. If no callback arrives in time, the caller gets a failure status
// and not a hang.
Status BackupMachine::run(const std::function<void(CloudSync::Finished)> &start)
{
    std::optional<Status> outcome;
    start([&outcome](Status status) { outcome = status; });
    if (!waitUntil([&outcome] { return outcome.has_value(); }))
        return Status::failure(QStringLiteral("never finished"));
    return *outcome;
}

// Gives the collections as they would go into a backup. If the bundle doesn't arrive in time, the
// empty text parses to an empty object.
QJsonObject BackupMachine::collections() const
{
    std::optional<QByteArray> text;
    QObject context;
    SyncBundle::collectInSlices(&context, [&text](SyncBundle bundle) { text = bundle.text(); });
    waitUntil([&text] { return text.has_value(); });
    return QJsonDocument::fromJson(text.value_or(QByteArray())).object();
}

QString BackupMachine::storedBackupPassword()
{
    std::optional<QString> value;
    Locator::get<ConfigServiceLogic>().loadConfig(QStringLiteral("syn_pwd"), [&value](auto item) {
        value = item && item.value() ? item.value()->value.toText() : QStringLiteral("<none>");
    });
    waitUntil([&value] { return value.has_value(); });
    return value.value_or(QString());
}

}
