/*
 * Prepares a host list page over real services: the group and config services are started, and
 * `HostsLogic` is registered with hooks that record instead of acting. Tests store their data,
 * call `openPage()` and then look up rows by host id.
 */
#include "hosts_page_fixture.h"

#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/hosts/page/host_row.h"
#include "view/desktop/hosts/page/hosts_page.h"
#include "view/desktop/hosts/page/hosts_table.h"

#include <QTest>

HostsPageFixture::HostsPageFixture()
{
    start<GroupServiceLogic>();
    start<ConfigServiceLogic>();
    HostsLogic::Hooks hooks;
    hooks.connect = [this](HostsLogic::Ptr host) { connected.append(host->id); };
    hooks.sync = [this] { ++syncs; };
    hooks.restore = [this] { ++restores; };
    logic = &Locator::put<HostsLogic>(std::move(hooks));
}

HostsPageFixture::~HostsPageFixture()
{
    // Destroys the page while the logic, the services and the recorders it uses still exist.
    page.reset();
}

HostsPage &HostsPageFixture::openPage()
{
    // On a second call the new page is built before the assignment destroys the old one, so both
    // exist for a moment.
    page = std::make_unique<HostsPage>();
    page->resize(1200, 700);
    page->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    settle();
    return *page;
}

QStringList HostsPageFixture::rowIds() const
{
    QStringList ids;
    for (const HostRow *each : page->table()->rows())
        ids.append(each->hostId());
    return ids;
}

HostRow *HostsPageFixture::row(const QString &hostId) const
{
    for (HostRow *each : page->table()->rows()) {
        if (each->hostId() == hostId)
            return each;
    }
    // A host that the current filter hides has no row and ends here too.
    return nullptr;
}
