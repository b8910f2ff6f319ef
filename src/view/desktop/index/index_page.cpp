/*
 * Sets the side menu and the page area side by side and turns routes into pages. After showing the
 * first page it hands showRoute() to IndexLogic as the navigator, so that each later navigate()
 * swaps the page here.
 */
#include "view/desktop/index/index_page.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "view/desktop/home/home_logic.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/index/menu_area.h"
#include "view/desktop/index/page_navigator.h"
#include "view/desktop/index/route_table.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

IndexPage::IndexPage(QWidget *parent)
    : QWidget(parent)
    , m_index(Locator::getOrPut<IndexLogic>())
    , m_configs(Locator::getOrPut<ConfigServiceLogic>())
    , m_menuArea(new MenuArea(m_index.state().menuWidth, this))
    , m_navigator(new PageNavigator(this))
{
    Locator::getOrPut<HomeLogic>();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_menuArea);
    row->addWidget(m_navigator, 1);
    readAutoCloseMenu();
    // Shown directly and not through navigate(), so the route held in IndexState is left as it is.
    showRoute(RouteTable::kInitialRoute);
    m_index.attachNavigator([this](const QString &route) { showRoute(route); });
}

IndexPage::~IndexPage()
{
    // The navigator captured this page; with an empty one, navigate() merely records the route.
    m_index.attachNavigator({});
}

void IndexPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), palette().window());
}

void IndexPage::readAutoCloseMenu()
{
    // The page may be destroyed before the settings are loaded, hence the guarded pointer.
    m_configs.whenLoaded([page = QPointer(this)](Status loaded) {
        if (!loaded)
            return ErrorHook::report(loaded.error());
        if (page)
            page->m_autoCloseMenu = page->m_configs.state.values.get(config_key::termAutoCloseMenu);
    });
}

void IndexPage::showRoute(const QString &route)
{
    m_navigator->replace(RouteTable::pageFor(route));
    // The flag is false until the settings are loaded, so a terminal opened earlier leaves the
    // menu as it is.
    if (route == RouteTable::kTermRoute && m_autoCloseMenu)
        m_index.state().menuWidth.set(0);
}
