/*
 * Stacks a title row over a scrolling list that takes the spare height; the rows and the add
 * button's action come from outside.
 */
#include "view/desktop/hosts/add_tabs/record_tab.h"

#include "view/desktop/hosts/add_tabs/row_list.h"
#include "view/desktop/hosts/add_tabs/tab_title_row.h"

#include <QVBoxLayout>

RecordTab::RecordTab(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(new TabTitleRow(title)), m_list(new RowList)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(RowList::kSpacing);
    layout->addWidget(m_title);
    layout->addWidget(m_list, 1);
}
