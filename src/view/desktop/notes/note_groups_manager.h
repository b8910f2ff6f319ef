#pragma once

#include "view/desktop/hosts/add_tabs/form_dialog_frame.h"

#include <QHash>
#include <QString>

class NotesLogic;
class QLineEdit;
class QVBoxLayout;

// "分组管理": every note group as a name field that renames it as it is typed, and a delete
// button that is refused while any stored note is in the group.
class NoteGroupsManager : public FormDialogFrame
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "分组管理";
    static constexpr char kRefusedTitle[] = "错误";
    static constexpr char kRefusedText[] = "分组中还有笔记，无法删除";
    static constexpr int kListWidth = 300;
    static constexpr int kListHeight = 500;

    static NoteGroupsManager *showDialog(NotesLogic &logic);

    QLineEdit *nameField(const QString &groupId) const;
    void deleteGroup(const QString &groupId);

private:
    explicit NoteGroupsManager(NotesLogic &logic);
    void followGroups();
    QWidget *makeRow(const QString &groupId);

    NotesLogic &m_logic;
    QVBoxLayout *m_rows;
    QHash<QString, QWidget *> m_rowById;
    // By group: the name last sent to be stored, until it is; a failed rename keeps its text.
    QHash<QString, QString> m_unsaved;
};
