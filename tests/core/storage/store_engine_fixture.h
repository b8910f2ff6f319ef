#pragma once

#include "base/result.h"
#include "core/storage/frame.h"
#include "core/storage/store_box.h"
#include "core/storage/store_engine.h"
#include "core/storage/type_registry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace store_engine_test {

// Runs the event loop until a callback delivers its result (a Result or a Status).
template <typename T>
T waitFor(const std::function<void(std::function<void(T)>)> &start)
{
    std::optional<T> result;
    start([&result](T value) { result.emplace(std::move(value)); });
    QDeadlineTimer deadline(20000);
    while (!result && !deadline.hasExpired())
        QCoreApplication::processEvents();
    return result ? std::move(*result) : T::failure(QStringLiteral("timed out"));
}

// A store folder of its own per test, engines on it, and the bytes of its files.
class EngineFixture : public ::testing::Test
{
protected:
    EngineFixture();

    QString folder() const { return m_dir.path() + QStringLiteral("/store"); }
    QString path(const QString &file) const { return folder() + QLatin1Char('/') + file; }

    // An engine on the test's folder that knows the test record type (unless told not to).
    std::unique_ptr<StoreEngine> makeEngine(std::unique_ptr<StoreFileBackend> backend = nullptr,
                                            bool withNotes = true) const;
    static Result<StoreBox *> open(StoreEngine &engine, const QString &name, ValueKind kind = typeid(QString));
    // Opens a collection that must open; the test fails with the error otherwise.
    static StoreBox &box(StoreEngine &engine, const QString &name, ValueKind kind = typeid(QString));
    static void close(StoreEngine &engine);

    static Status put(StoreBox &box, const StoreKey &key, StoreValue value);
    static Status remove(StoreBox &box, const StoreKey &key);

    QByteArray bytes(const QString &file) const;
    void writeFile(const QString &file, const QByteArray &bytes) const;
    QByteArray frame(const StoreKey &key, const StoreValue &value) const;
    // The frames of a file, decoded from offset 0 for as long as frames are valid.
    std::vector<Frame> frames(const QString &file) const;

    TypeRegistry m_registry;

private:
    QTemporaryDir m_dir;
};

} // namespace store_engine_test
