/*
 * Finds the page for a route name and builds it on request. pageFor() goes through a fixed table
 * in order and calls the maker of the first entry whose name matches exactly.
 */
#include "view/desktop/index/route_table.h"

#include "view/desktop/hosts/page/hosts_page.h"
#include "view/desktop/index/index_state.h"
#include "view/desktop/market/command_market_page.h"
#include "view/desktop/notes/notes_page.h"
#include "view/desktop/setting/configs_page.h"
#include "view/desktop/term/page/term_page.h"
#include "view/desktop/user/login_page.h"

#include <QObject>

#include <iterator>

namespace {

struct Route
{
    QLatin1StringView name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The page
    // comes without a parent, and the caller must take ownership of it.
    QWidget *(*make)();
};

// The first route is also the page of every unknown name.
const Route kRoutes[] = {
    {QLatin1StringView(IndexState::kHostsRoute), []() -> QWidget * { return new HostsPage; }},
    {RouteTable::kTermRoute, []() -> QWidget * { return new TermPage; }},
    {QLatin1StringView("/note"), []() -> QWidget * { return new NotesPage; }},
    {QLatin1StringView("/setting"), []() -> QWidget * { return new ConfigsPage; }},
    {QLatin1StringView("/command_market"), []() -> QWidget * { return new CommandMarketPage; }},
    {QLatin1StringView(IndexState::kLoginRoute), []() -> QWidget * { return new LoginPage; }},
};

} // namespace

QWidget *RouteTable::pageFor(const QString &route)
{
    for (const Route &candidate : kRoutes) {
        if (candidate.name == route)
            return candidate.make();
    }
    // The initial route "/" has no entry of its own and ends up here, as would "/Term" with its
    // capital letter.
    return std::begin(kRoutes)->make();
}
