/*
 * Brings up the fake online service and registers the application's services against its address,
 * then offers waiting helpers that pump the event loop. The constructor and restartShell() share
 * the same registration, so a restart keeps the same fake and its content.
 */
#include "view/index/shell_page_fixture.h"

#include "core/common/locator.h"
#include "core/http/http_service.h"
#include "view/desktop/home/app_startup.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/menu/menu_page.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {
const QString kNoticePath = QStringLiteral("/notice/new");
}

ShellPageFixture::ShellPageFixture()
{
    registerHttpService();
}

void ShellPageFixture::registerHttpService()
{
    EXPECT_TRUE(fake.isListening());
    AppStartup::registerServices(fake.baseUrl());
    settle();
}

void ShellPageFixture::restartShell()
{
    restart();
    registerHttpService();
}

bool ShellPageFixture::waitUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Each round handles events for at most about 10 ms, so the condition and the deadline are
        // looked at again soon.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

MenuPage *ShellPageFixture::startMenu(QWidget *parent)
{
    // Without a parent the menu belongs to the caller, who has to delete it.
    auto *menu = new MenuPage(parent);
    awaitNotice();
    return menu;
}

// A request sent after the menu's own comes back after it, whatever either is answered.
void ShellPageFixture::awaitNotice()
{
    bool done = false;
    // The flag is captured by reference.
    Locator::get<MenuLogic>().loadNotice([&done] { done = true; });
    EXPECT_TRUE(waitUntil([&done] { return done; }));
    settle();
}

int ShellPageFixture::noticeRequests() const
{
    return int(fake.requestsTo(kNoticePath).size());
}
