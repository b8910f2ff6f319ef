#pragma once

#include "base/result.h"
#include "core/storage/store_box.h"
#include "core/storage/store_engine.h"

#include <QString>

#include <functional>
#include <optional>

// The application's one entry to the store: picks the data folder, opens collections, and
// keeps the version whose what's-new pages the user has dismissed for good.
class StoreHelper
{
public:
    using VersionDone = std::function<void(Result<std::optional<QString>>)>;

    static constexpr QLatin1StringView kDataFolderVariable{"OVRANT_DATA_DIR"};

    // Roots the process's store in the folder OVRANT_DATA_DIR names, else in the platform's
    // per-user data folder; where there is none (Windows), in the working folder, or in
    // Documents when that is on drive C:.
    static StoreHelper &instance();
    // The folder instance() roots the store in, when a fixed one applies; empty otherwise.
    static QString fixedDataFolder();

    // A non-empty dataFolder is the store folder itself; otherwise the working-folder rule holds.
    StoreHelper(StoreEngine &engine, QString workingFolder, QString documentsFolder, QString dataFolder = {});

    Status initStore();
    StoreEngine &engine() { return m_engine; }
    // The folder the store was rooted in; empty before initStore.
    const QString &dataFolder() const { return m_engine.folder(); }
    void openBox(const QString &name, ValueKind kind, StoreEngine::OpenDone done);
    // Records that the what's-new pages of this version were dismissed.
    void put(StoreBox::Done done = {});
    // The dismissed version, or nothing before the first dismissal.
    void get(VersionDone done);

private:
    void openSettings(std::function<void(StoreBox &)> use, const std::function<void(QString)> &fail);

    StoreEngine &m_engine;
    QString m_workingFolder;
    QString m_documentsFolder;
    QString m_dataFolder;
};
