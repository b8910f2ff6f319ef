/*
 * Shows a menu of two entries beside the page of the selected one. The selection lives in the
 * addDialogTab observable of CommandLogic, not in this widget: a click asks the logic to change
 * it, and followTab() answers the change by marking the entry and replacing the page.
 */
#include "view/desktop/term/command/add_command.h"

#include "core/common/locator.h"
#include "view/desktop/hosts/add/add_menu_entry.h"
#include "view/desktop/term/command/command_dialog_host.h"
#include "view/desktop/term/command/command_group.h"
#include "view/desktop/term/command/command_info.h"
#include "view/desktop/term/command/command_logic.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

AddCommand::AddCommand(QWidget *parent) : QWidget(parent), m_logic(Locator::getOrPut<CommandLogic>()), m_right(new QVBoxLayout)
{
    auto *menu = new QWidget;
    menu->setFixedWidth(kMenuWidth);
    auto *entries = new QVBoxLayout(menu);
    entries->setContentsMargins(8, kTabMargin, 8, kTabMargin);
    // Build the entries in the order of their tab constants: followTab() matches an entry by its
    // position in m_entries.
    entries->addWidget(buildMenuItem(tr(kCommandEntry), CommandLogic::kCommandTab));
    entries->addWidget(buildMenuItem(tr(kGroupEntry), CommandLogic::kGroupTab));
    entries->addStretch();
    m_right->setContentsMargins(kTabMargin, kTabMargin, kTabMargin, kTabMargin);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(menu);
    layout->addLayout(m_right, 1);
    connect(&m_logic.addDialogTab, &ObservableBase::changed, this, &AddCommand::followTab);
    // The signal reports later changes only, so the first page is built by hand.
    followTab();
}

void AddCommand::showDialog()
{
    CommandDialogHost::show(new AddCommand, kWidthShare, kHeightShare);
}

AddMenuEntry *AddCommand::menuEntry(int index) const
{
    // Gives null for an index outside the list.
    return m_entries.value(index);
}

AddMenuEntry *AddCommand::buildMenuItem(const QString &title, int index)
{
    auto *entry = new AddMenuEntry(title);
    connect(entry, &AddMenuEntry::clicked, this, [this, index] { m_logic.changeAddSelectedTab(index); });
    m_entries.append(entry);
    return entry;
}

void AddCommand::followTab()
{
    const int tab = m_logic.addDialogTab.value();
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_entries[i]->setSelected(i == tab);
    // Null on the first call, which delete accepts; later the old page also leaves the layout by
    // being deleted.
    delete m_tab;
    // Any value but kGroupTab shows the command form. The cast gives both branches one type.
    m_tab = tab == CommandLogic::kGroupTab ? static_cast<QWidget *>(new CommandGroup) : new CommandInfo;
    m_right->addWidget(m_tab, 1);
}

void AddCommand::paintEvent(QPaintEvent *)
{
    CommandDialogHost::paintPanel(*this);
}
