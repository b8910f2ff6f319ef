/*
 * Stacks the side menu's parts in one column, then requests the notice. The page keeps no pointers
 * to the parts: they meet in the logic objects that Locator hands out, so a reply reaches the
 * notice card through MenuLogic's state.
 */
#include "view/desktop/menu/menu_page.h"

#include "core/common/locator.h"
#include "view/desktop/home/home_logic.h"
#include "view/desktop/menu/menu_entry_list.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/menu/menu_logo_row.h"
#include "view/desktop/menu/menu_search_field.h"
#include "view/desktop/menu/notice_card.h"
#include "view/desktop/menu/user_card.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 12;
constexpr int kSpacing = 12;
}

MenuPage::MenuPage(QWidget *parent) : QWidget(parent)
{
    Locator::getOrPut<HomeLogic>();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kSpacing);
    column->addWidget(new MenuLogoRow(this));
    column->addWidget(new MenuSearchField(this));
    // The only row with a stretch factor: it takes the spare height and so holds the cards below
    // it at the foot.
    column->addWidget(new MenuEntryList(this), 1);
    column->addWidget(new NoticeCard(this));
    column->addWidget(new UserCard(this));
    Locator::getOrPut<MenuLogic>().loadNotice();
}

void MenuPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), palette().window());
}
