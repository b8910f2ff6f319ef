#pragma once

#include "core/logic/host/host_service_logic.h"
#include "core/model/host_model.h"
#include "../../core/logic/logic_fixture.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// Stored hosts over a temporary store, the side menu registered as start-up does, and a
// stand-in ping tool whose answer depends on the address: "silent*" gets no reply,
// "broken*" makes the tool end without a result, any other address answers in `replyMs`.
class HostsFixture : public LogicFixture
{
protected:
    HostsFixture();

    std::shared_ptr<HostModel> storeHost(const QString &id, const QString &name, const QString &groupId = {},
                                         std::optional<QString> remark = std::nullopt,
                                         const QString &address = QStringLiteral("10.0.0.1"));
    // Needs the group repository started.
    void storeGroup(const QString &id, const QString &name, const QString &color = QStringLiteral("FF2196F3"));
    void setReplyMs(const QString &milliseconds);
    // Runs the event loop until `done` holds or a few seconds passed.
    static bool waitUntil(const std::function<bool()> &done);

    HostServiceLogic *hosts = nullptr;

private:
    QTemporaryDir m_toolFolder;
};
