#pragma once

#include "base/result.h"
#include "core/storage/store_box.h"
#include "core/storage/store_engine.h"
#include "platform/data_protection.h"
#include "support/full_disk_backend.h"
#include "support/temp_data_folder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A data folder, key folder and store of their own per test, with every serializer registered
// as at start-up. Repositories register through the locator as the application does; backup
// uploads are counted, and errors that reach the error hook are collected (a test that expects
// none fails on any).
class LogicFixture : public ::testing::Test
{
public:
    // Runs the event loop until the store's queued work and the callbacks it starts are done.
    static void settle();
    // Runs an operation to its completion.
    static Status wait(const std::function<void(StoreBox::Done)> &operation);

protected:
    LogicFixture();
    ~LogicFixture() override;

    // Registers T and lets its start finish.
    template <typename T>
    T &start();

    // Ends this run (locator and store) and starts a new store on the same folders.
    void restart();
    // Stores the setting sync_time with this value through the settings repository.
    void setSyncTime(const StoreValue &value);

    // The store's files, whose writes the test can make fail as on a full disk.
    FullDiskBackend &disk() { return *m_disk; }

    QString dataFile(const QString &collection) const;
    QByteArray bytesOf(const QString &collection) const;

    int uploads = 0;
    QStringList hookErrors;

private:
    void open();
    void close();

    TempDataFolder m_folder;
    DataProtection m_protection;
    std::unique_ptr<StoreEngine> m_engine;
    FullDiskBackend *m_disk = nullptr;
};

#include "core/common/locator.h"

template <typename T>
T &LogicFixture::start()
{
    T &registered = Locator::put<T>();
    settle();
    return registered;
}
