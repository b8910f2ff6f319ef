#pragma once

#include "core/http/online_fixture.h"
#include "view/desktop/home/app_startup.h"

#include <QHostAddress>
#include <QTcpServer>

// The online fixture with the services as the application's start-up registers them, the side
// menu's and the navigation's controllers included.
class AppOnlineFixture : public online_test::OnlineFixture
{
protected:
    HttpService &registerServices(const QUrl &serviceUrl) override { return AppStartup::registerServices(serviceUrl); }
};

// The same with the online service out of reach: its address is a loopback port nobody listens on.
class UnreachableOnlineFixture : public AppOnlineFixture
{
protected:
    HttpService &registerServices(const QUrl &) override
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const QUrl closed(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
        probe.close();
        return AppStartup::registerServices(closed);
    }
};
