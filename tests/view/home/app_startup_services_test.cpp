/*
 * Checks the services as start-up wires them together: a signed-out reply from the online service
 * has to reach the menu and the navigation, and a second registration must not replace what the
 * first one made.
 */
#include "view/desktop/home/app_startup.h"

#include "core/common/locator.h"
#include "view/home/app_online_fixture.h"
#include "core/logic/user/user_service_logic.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/menu_logic.h"

#include <QStringList>

using namespace online_test;

namespace {

class AppStartupServicesTest : public AppOnlineFixture
{
};

TEST_F(AppStartupServicesTest, ASignOutTheServiceAsksForOpensTheSignInPage)
{
    auto &menu = Locator::get<MenuLogic>();
    auto &index = Locator::get<IndexLogic>();
    QStringList shown;
    index.attachNavigator([&](const QString &route) { shown << route; });
    m_fake.route("GET", "/notice/new", [](const auto &) { return FakeOnlineReply::signedOut(); });
    // The signed-in case comes first because signIn() is not undone here; the first round's
    // sign-out leads into the second.
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        if (signedIn)
            signIn();
        menu.selectMenu("hosts");
        index.navigate("/hosts");
        // Drops whatever the move to the hosts page reported, so the list holds just the routes
        // caused by the reply.
        shown.clear();

        EXPECT_FALSE(await([&](auto done) { service().get("/notice/new", {}, done); }));
        EXPECT_EQ(menu.state().selectedKey.value(), "login");
        EXPECT_EQ(index.state().route.value(), "/login");
        EXPECT_EQ(shown, QStringList{"/login"});
    }
}

TEST_F(AppStartupServicesTest, RegisteringTheServicesAgainKeepsEveryInstance)
{
    // Addresses are compared, since an equal but new instance would leave earlier holders with the
    // old one.
    UserServiceLogic &users = Locator::get<UserServiceLogic>();
    MenuLogic &menu = Locator::get<MenuLogic>();
    HttpService &service = HttpService::shared();
    EXPECT_EQ(&AppStartup::registerServices(m_fake.baseUrl()), &service);
    EXPECT_EQ(&Locator::get<UserServiceLogic>(), &users);
    EXPECT_EQ(&Locator::get<MenuLogic>(), &menu);
}

}
