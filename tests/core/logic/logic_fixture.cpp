/*
 * Gives a test its own store, with hooks that count uploads and collect errors, and turns the Qt
 * event loop by hand because store work completes through queued calls. Opening registers the
 * adapters and the helper before the store is initialised, and closing takes the parts down in
 * reverse. A restart does both over the same folders, so a new run finds the data of the one
 * before.
 */
#include "logic_fixture.h"

#include "core/common/auto_sync_cloud.h"
#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "core/model/record_adapters.h"
#include "core/storage/store_helper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <optional>

LogicFixture::LogicFixture() : m_protection(m_folder.filePath(QStringLiteral("keys")))
{
    // Both hooks are in place before open, so an error during opening is collected too.
    AutoSyncCloud::setUpload([this] { ++uploads; });
    ErrorHook::setHandler([this](const QString &error) { hookErrors.append(error); });
    open();
}

LogicFixture::~LogicFixture()
{
    // Closes while the hooks still work, so late errors are counted. The hooks capture this and
    // must be cleared before the object is gone.
    close();
    AutoSyncCloud::setUpload({});
    ErrorHook::setHandler({});
    EXPECT_TRUE(hookErrors.isEmpty()) << hookErrors.join('\n').toStdString();
}

void LogicFixture::open()
{
    auto disk = std::make_unique<FullDiskBackend>();
    // The engine takes ownership in the next line; this pointer stays usable until close destroys
    // the engine.
    m_disk = disk.get();
    m_engine = std::make_unique<StoreEngine>(std::move(disk));
    ASSERT_TRUE(registerRecordAdapters(m_engine->registry(), m_protection).ok());
    StoreHelper &helper = Locator::put<StoreHelper>(*m_engine, m_folder.path(), m_folder.filePath("documents"));
    ASSERT_TRUE(helper.initStore().ok());
}

void LogicFixture::close()
{
    settle();
    // The helper registered in open refers to the engine, so the locator is emptied first.
    Locator::reset();
    bool closed = false;
    m_engine->close([&closed] { closed = true; });
    while (!closed)
        QCoreApplication::processEvents();
    m_engine.reset();
}

void LogicFixture::restart()
{
    close();
    open();
}

// Every step of the store and of the repositories' chains is one queued call: a few thousand
// turns of the loop outlast the longest chain (the settings merge) many times over.
void LogicFixture::settle()
{
    for (int turn = 0; turn < 4000; ++turn)
        QCoreApplication::processEvents();
}

Status LogicFixture::wait(const std::function<void(StoreBox::Done)> &operation)
{
    std::optional<Status> outcome;
    operation([&outcome](Status status) { outcome = status; });
    QDeadlineTimer deadline(20000);
    while (!outcome && !deadline.hasExpired())
        QCoreApplication::processEvents();
    // The callback may start further work, such as an upload, which has to be finished before the
    // caller checks it.
    settle();
    return outcome.value_or(Status::failure(QStringLiteral("timed out")));
}

void LogicFixture::setSyncTime(const StoreValue &value)
{
    ConfigServiceLogic &configs = start<ConfigServiceLogic>();
    ASSERT_TRUE(wait([&](auto done) { configs.updateConfig(QStringLiteral("sync_time"), value, done); }).ok());
}

QString LogicFixture::dataFile(const QString &collection) const
{
    // The store names its files in lower case.
    return StoreEngine::joinPath(m_engine->folder(), collection.toLower() + QStringLiteral(".kvs"));
}

QByteArray LogicFixture::bytesOf(const QString &collection) const
{
    QFile file(dataFile(collection));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
