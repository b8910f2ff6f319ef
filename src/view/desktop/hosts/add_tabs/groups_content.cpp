/*
 * Lists the stored host groups and opens the dialogs that change them. Rows are rebuilt from the
 * group service's observable, and edits go out through m_state. A group's name and colour travel
 * separately: the name is read from the dialog on confirm, the colour already lies in m_state,
 * where the dialog's picker put it.
 */
#include "view/desktop/hosts/add_tabs/groups_content.h"

#include "core/common/locator.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/group/group_state.h"
#include "view/look/custom_app_theme.h"
#include "view/look/icon_button.h"
#include "view/desktop/hosts/add_tabs/color_dot.h"
#include "view/desktop/hosts/add_tabs/group_dialog.h"
#include "view/desktop/hosts/add_tabs/record_row.h"
#include "view/desktop/hosts/add_tabs/row_list.h"
#include "view/desktop/hosts/add_tabs/tab_title_row.h"
#include "view/desktop/hosts/page/group_dot.h"

#include <QLineEdit>
#include <QPushButton>

GroupsContent::GroupsContent(QWidget *parent)
    : RecordTab(tr(kTitle), parent)
{
    connect(titleRow()->addButton(), &IconButton::clicked, this, &GroupsContent::showAddGroupDialog);
    // Changes made elsewhere reach the list this way too, as the groups belong to the service and
    // not to this tab.
    connect(&Locator::getOrPut<GroupServiceLogic>().state.groups, &ObservableBase::changed, this, &GroupsContent::rebuild);
    rebuild();
}

void GroupsContent::rebuild()
{
    QList<QWidget *> rows;
    for (const GroupsContentState::Ptr &group : Locator::getOrPut<GroupServiceLogic>().state.groups.value())
        rows.append(rowFor(group));
    // The whole list is replaced each time, so no row has to be matched with the group it showed
    // before.
    list()->setRows(rows);
}

QWidget *GroupsContent::rowFor(const GroupsContentState::Ptr &group)
{
    QColor color = GroupDot::colorOf(group->color, true);
    // A colour text that does not parse shows grey.
    if (!color.isValid())
        color = QColor::fromRgba(CustomAppTheme::kGrey);
    auto *row = new RecordRow(new ColorDot(color, kDot), group->name, {});
    connect(row->editButton(), &IconButton::clicked, this, [this, group] { showEditGroupDialog(group); });
    // The id is copied into the handler, which then does not depend on the row or the group.
    connect(row->deleteButton(), &IconButton::clicked, this, [this, id = group->id] { m_state.deleteGroup(id); });
    return row;
}

GroupDialog *GroupsContent::showAddGroupDialog()
{
    // There is no beginEdit() here, so the picker starts from the colour m_state holds at that
    // moment.
    auto *dialog = new GroupDialog(GroupDialog::Mode::Add, m_state, {});
    connect(dialog->confirmButton(), &QPushButton::clicked, this, [this, dialog] {
        // Only the name is passed; the chosen colour is in m_state.currentColor.
        m_state.addGroup(dialog->nameField()->text(), dialog->closeWhenStored());
    });
    dialog->showDialog(GroupDialog::kWidth);
    return dialog;
}

GroupDialog *GroupsContent::showEditGroupDialog(const GroupsContentState::Ptr &group)
{
    // Must come before the dialog is built: the picker takes its starting colour from m_state
    // once, in the dialog's constructor.
    m_state.beginEdit(*group);
    auto *dialog = new GroupDialog(GroupDialog::Mode::Edit, m_state, group->name);
    connect(dialog->confirmButton(), &QPushButton::clicked, this, [this, dialog, group] {
        m_state.saveGroup(*group, dialog->nameField()->text(), dialog->closeWhenStored());
    });
    dialog->showDialog(GroupDialog::kWidth);
    return dialog;
}
