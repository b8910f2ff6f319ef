#include "view/desktop/index/route_table.h"

#include "view/desktop/hosts/page/hosts_page.h"
#include "view/desktop/index/index_state.h"
#include "view/desktop/index/placeholder_page.h"
#include "view/desktop/notes/notes_page.h"
#include "view/desktop/term/page/term_page.h"
#include "view/desktop/user/login_page.h"

#include <QObject>

#include <iterator>

namespace {

constexpr char kSettingTitle[] = "设置";
constexpr char kCommandMarketTitle[] = "命令市场";

template <const char *title>
QWidget *placeholder()
{
    return new PlaceholderPage(QObject::tr(title));
}

struct Route
{
    QLatin1StringView name;
    QWidget *(*make)();
};

// The first route is also the page of every unknown name.
const Route kRoutes[] = {
    {QLatin1StringView(IndexState::kHostsRoute), []() -> QWidget * { return new HostsPage; }},
    {RouteTable::kTermRoute, []() -> QWidget * { return new TermPage; }},
    {QLatin1StringView("/note"), []() -> QWidget * { return new NotesPage; }},
    {QLatin1StringView("/setting"), placeholder<kSettingTitle>},
    {QLatin1StringView("/command_market"), placeholder<kCommandMarketTitle>},
    {QLatin1StringView(IndexState::kLoginRoute), []() -> QWidget * { return new LoginPage; }},
};

} // namespace

QWidget *RouteTable::pageFor(const QString &route)
{
    for (const Route &candidate : kRoutes) {
        if (candidate.name == route)
            return candidate.make();
    }
    return std::begin(kRoutes)->make();
}
