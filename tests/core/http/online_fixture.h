#pragma once

#include "core/common/toast.h"
#include "core/http/http_service.h"
#include "core/model/api_envelope.h"
#include "core/storage/store_engine.h"
#include "platform/data_protection.h"
#include "support/fake_online_service.h"
#include "support/temp_data_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace online_test {

// Runs the event loop until the callback has been called, or a generous deadline passes.
template <typename T>
std::optional<T> waitFor(const std::function<void(std::function<void(T)>)> &start)
{
    std::optional<T> result;
    start([&result](T value) { result.emplace(std::move(value)); });
    QDeadlineTimer deadline(30000);
    while (!result && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return result;
}

// Runs the event loop until the condition holds, or the time runs out.
inline bool eventually(const std::function<bool()> &condition, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

struct ShownToast
{
    QString title;
    QString message;
    Toast::Kind kind;
};

// The shared HttpService on a FakeOnlineService, with the repositories on a store in a
// temporary data folder, and the toasts it shows.
class OnlineFixture : public ::testing::Test
{
protected:
    using Reply = std::optional<ApiEnvelope>;

    void SetUp() override;
    void TearDown() override;
    // The services the tests talk to, on the fake's URL.
    virtual HttpService &registerServices(const QUrl &serviceUrl);

    HttpService &service() { return HttpService::shared(); }
    // Waits for a request started with its completion.
    static Reply await(const std::function<void(HttpService::Completion)> &start);
    // An account on the fake, stored and published as the signed-in one.
    QJsonObject signIn();
    bool hasStoredUser();
    StoreBox *userBox();

    TempDataFolder m_folder;
    std::optional<DataProtection> m_protection;
    std::optional<StoreEngine> m_engine;
    FakeOnlineService m_fake;
    QList<ShownToast> m_toasts;
};

}
