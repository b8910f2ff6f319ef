#pragma once

#include "core/http/online_fixture.h"
#include "view/desktop/home/app_startup.h"

// The online fixture with the services as the application's start-up registers them, the side
// menu's and the navigation's controllers included.
class AppOnlineFixture : public online_test::OnlineFixture
{
protected:
    HttpService &registerServices(const QUrl &serviceUrl) override { return AppStartup::registerServices(serviceUrl); }
};
