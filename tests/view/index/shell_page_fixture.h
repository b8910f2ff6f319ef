#pragma once

#include "core/logic/logic_fixture.h"
#include "support/fake_online_service.h"

#include <QString>

#include <functional>

class MenuPage;
class QWidget;

// A store, the fake online service and the HTTP service that talks to it, as the route page
// and the side menu find them at start-up.
class ShellPageFixture : public LogicFixture
{
protected:
    ShellPageFixture();

    // A new run on the same store, as after a restart of the application.
    void restartShell();
    // Runs the event loop until the condition holds; false after 10 s without.
    static bool waitUntil(const std::function<bool()> &condition);
    // A new side menu, once the notice it asked for has come.
    MenuPage *startMenu(QWidget *parent = nullptr);
    // Until the notice requests sent so far are answered.
    static void awaitNotice();
    int noticeRequests() const;

    FakeOnlineService fake;

private:
    void registerHttpService();
};
