/*
 * Builds the surroundings the host tests share: a shell script in a temporary folder plays the
 * ping tool, a `LatencyProbe` is registered with its path, and the host service is started over
 * the fixture's store. The store helpers wait for each write to finish, so a test can read the
 * result on its next line.
 */
#include "hosts_fixture.h"

#include "core/common/locator.h"
#include "core/logic/group/group_service_logic.h"
#include "core/net/latency_probe.h"
#include "view/desktop/menu/menu_logic.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

namespace {

// The address is taken from the last argument, whatever options precede it. The time is read from
// `reply_ms` beside the script on each run, so a test can change the answer between two
// measurements.
constexpr const char *kPingTool = R"(#!/bin/sh
for a; do last=$a; done
case $last in
broken*) exit 0 ;;
silent*) echo '1 packets transmitted, 0 received, 100% packet loss, time 0ms'; exit 1 ;;
esac
echo "64 bytes from $last: icmp_seq=1 ttl=64 time=$(cat "$(dirname "$0")/reply_ms") ms"
)";

} // namespace

HostsFixture::HostsFixture()
{
    const QString tool = m_toolFolder.filePath(QStringLiteral("ping"));
    QFile file(tool);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kPingTool);
    // Closing writes out the buffered text and releases the file, which has to happen before the
    // script can be run.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setReplyMs(QStringLiteral("7.8"));
    Locator::put<LatencyProbe>(tool, nullptr);
    Locator::put<MenuLogic>();
    hosts = &start<HostServiceLogic>();
}

std::shared_ptr<HostModel> HostsFixture::storeHost(const QString &id, const QString &name, const QString &groupId,
                                                   std::optional<QString> remark, const QString &address)
{
    auto host = std::make_shared<HostModel>();
    host->id = id;
    host->name = name;
    host->ipAddress = address;
    host->groupId = groupId;
    host->remark = std::move(remark);
    EXPECT_TRUE(wait([&](StoreBox::Done done) { hosts->addHost(host, done); }).ok());
    // Returns what the service now holds under the id, not the object built above.
    return hosts->getHostById(id);
}

void HostsFixture::storeGroup(const QString &id, const QString &name, const QString &color)
{
    auto group = std::make_shared<GroupModel>();
    group->id = id;
    group->name = name;
    group->color = color;
    GroupServiceLogic &groups = Locator::get<GroupServiceLogic>();
    EXPECT_TRUE(wait([&](StoreBox::Done done) { groups.addGroup(group, done); }).ok());
}

void HostsFixture::setReplyMs(const QString &milliseconds)
{
    QFile file(m_toolFolder.filePath(QStringLiteral("reply_ms")));
    // Opening for writing truncates the file, so nothing of a longer earlier value remains.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(milliseconds.toUtf8());
}

bool HostsFixture::waitUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more, so a condition met by the last batch of events still counts after the
    // deadline.
    return done();
}
