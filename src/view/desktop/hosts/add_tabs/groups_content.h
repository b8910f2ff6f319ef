#pragma once

#include "view/desktop/hosts/add_tabs/record_tab.h"
#include "view/desktop/hosts/groups_content_state.h"

class GroupDialog;

// The host editor's tab "分组管理": the stored host groups, added, renamed, recoloured and
// deleted at once, whether or not the host is saved.
class GroupsContent : public RecordTab
{
public:
    static constexpr char kTitle[] = "分组管理";
    static constexpr int kDot = 30;

    explicit GroupsContent(QWidget *parent = nullptr);

    GroupDialog *showAddGroupDialog();
    GroupDialog *showEditGroupDialog(const GroupsContentState::Ptr &group);

private:
    void rebuild();
    QWidget *rowFor(const GroupsContentState::Ptr &group);

    GroupsContentState m_state;
};
