/*
 * Chooses the store's folder and keeps one text under one key of the settings collection.
 * initStore only hands the folder to the engine; nothing is opened there. put and get both go
 * through openSettings, which opens the collection on demand, so without a successful initStore
 * they report the engine's missing-folder error.
 */
#include "core/storage/store_helper.h"

#include "platform/user_data_folder.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

namespace {

const QString dataFolderName = QStringLiteral("Ovrant");
const QString systemDrive = QStringLiteral("C:");
const QString storeFolderLine = QStringLiteral("持久化文件目录: ");
const QString noDocumentsFolder = QStringLiteral("The Documents folder cannot be found.");
const QString settingsCollection = QStringLiteral("settings");
const QString shownVersionKey = QStringLiteral("newFeatureShownVersion");
const QString appVersion = QString::fromUtf8(OVRANT_VERSION);

} // namespace

StoreHelper &StoreHelper::instance()
{
    static StoreHelper helper(StoreEngine::instance(), QDir::currentPath(),
                              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), fixedDataFolder());
    return helper;
}

QString StoreHelper::fixedDataFolder()
{
    // An unset variable and an empty one both fall through to the platform's folder.
    const QString chosen = qEnvironmentVariable(kDataFolderVariable.data());
    return chosen.isEmpty() ? UserDataFolder::path() : chosen;
}

StoreHelper::StoreHelper(StoreEngine &engine, QString workingFolder, QString documentsFolder, QString dataFolder)
    : m_engine(engine)
    , m_workingFolder(std::move(workingFolder))
    , m_documentsFolder(std::move(documentsFolder))
    , m_dataFolder(std::move(dataFolder))
{
}

// The drive test is exact: a working folder on "c:" keeps its data beside it.
Status StoreHelper::initStore()
{
    if (!m_dataFolder.isEmpty()) {
        const QString folder = QDir(m_dataFolder).absolutePath();
        qInfo().noquote() << storeFolderLine + folder;
        m_engine.init(folder);
        return {};
    }
    QString base = m_workingFolder;
    // With Documents at "D:/Docs", a working folder of "C:/App" gives a base of "D:/Docs", while
    // "D:/App" stays as it is. The store then goes in the dataFolderName subfolder of the base,
    // unlike a fixed folder, which is used directly.
    if (base.startsWith(systemDrive)) {
        if (m_documentsFolder.isEmpty())
            return Status::failure(noDocumentsFolder);
        base = m_documentsFolder;
    }
    qInfo().noquote() << storeFolderLine + base;
    m_engine.init(StoreEngine::joinPath(base, dataFolderName));
    return {};
}

void StoreHelper::openBox(const QString &name, ValueKind kind, StoreEngine::OpenDone done)
{
    m_engine.open(name, kind, std::move(done));
}

void StoreHelper::put(StoreBox::Done done)
{
    // Both callbacks hold their own copy of done, as either may be the one that runs.
    openSettings([done](StoreBox &box) { box.put(shownVersionKey, appVersion, done); },
                 [done](const QString &error) {
                     if (done)
                         done(Status::failure(error));
                 });
}

void StoreHelper::get(VersionDone done)
{
    openSettings(
        [done](StoreBox &box) {
            const StoreValue value = box.get(shownVersionKey);
            // A value of any kind but text counts as no version, not as an error. Unlike in put,
            // done must be set.
            done(value.kind() == StoreValue::Kind::Text ? std::optional(value.toText()) : std::nullopt);
        },
        [done](const QString &error) { done(Result<std::optional<QString>>::failure(error)); });
}

void StoreHelper::openSettings(std::function<void(StoreBox &)> use, const std::function<void(QString)> &fail)
{
    // The callbacks are captured by value because a first opening answers after this call has
    // returned; an open collection answers within it. Other code opening this collection must ask
    // for QString too, or one side fails.
    openBox(settingsCollection, typeid(QString), [use = std::move(use), fail](Result<StoreBox *> box) {
        if (!box)
            return fail(box.error());
        use(*box.value());
    });
}
