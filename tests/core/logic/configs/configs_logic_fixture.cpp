/*
 * Sets up the environment the settings controller needs and offers helpers to start it and to wait
 * for its effects. The constructor registers the settings service and an HTTP service aimed at the
 * fake server, and startLogic() then adds the controller wired to the fixture's members.
 */
#include "core/logic/configs/configs_logic_fixture.h"

#include "core/common/locator.h"
#include "core/http/http_service.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/user/user_service_logic.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

ConfigsLogicFixture::ConfigsLogicFixture()
{
    // Non-fatal, since a fatal assertion cannot be used in a constructor.
    EXPECT_TRUE(fake.isListening());
    Toast::setHandler([this](const QString &title, const QString &message, Toast::Kind, int) {
        toasts.append(title + QLatin1Char('/') + message);
    });
    start<ConfigServiceLogic>();
    Locator::put<HttpService>(Locator::getOrPut<UserServiceLogic>(), fake.baseUrl());
    settle();
}

ConfigsLogicFixture::~ConfigsLogicFixture()
{
    // The handler captures this fixture, so a toast shown after its end would reach a destroyed
    // object.
    Toast::setHandler({});
}

ConfigsLogic &ConfigsLogicFixture::startLogic(std::unique_ptr<SignatureVerifier> verifier, QStringList schemes, int stallMs)
{
    ConfigsLogic::Wiring wiring{backGroundImg, backGroundOpa, colors,
                                [this](const QString &path, qint64 version, const QString &note) {
                                    offered.push_back({path, version, note});
                                }};
    // A null verifier leaves the wiring's own default in place.
    if (verifier)
        wiring.verifier = std::move(verifier);
    wiring.installerSchemes = std::move(schemes);
    wiring.installerStallMs = stallMs;
    ConfigsLogic &logic = Locator::put<ConfigsLogic>(std::move(wiring));
    settle();
    return logic;
}

bool ConfigsLogicFixture::waitUntil(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // limit of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

StoreValue ConfigsLogicFixture::stored(const QString &name)
{
    StoreValue value;
    const Status done = wait([&](auto finish) {
        Locator::get<ConfigServiceLogic>().loadConfig(name, [&value, finish](Result<ConfigServiceLogic::Ptr> item) {
            // A missing item leaves the value as constructed, while a failed load is also reported
            // below.
            if (item && item.value())
                value = item.value()->value;
            finish(item ? Status() : Status::failure(item.error()));
        });
    });
    EXPECT_TRUE(done.ok()) << done.error().toStdString();
    return value;
}
