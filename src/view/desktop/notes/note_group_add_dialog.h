#pragma once

#include "view/desktop/hosts/add_tabs/form_dialog_frame.h"

class NotesLogic;
class QLineEdit;

// "新建分组": a name field and "确认", which adds the group unless the field is empty.
class NoteGroupAddDialog : public FormDialogFrame
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "新建分组";
    static constexpr char kNameLabel[] = "分组名称";
    static constexpr char kConfirm[] = "确认";
    static constexpr int kWidth = 360;

    // Returns at once; the dialog deletes itself once closed.
    static NoteGroupAddDialog *showDialog(NotesLogic &logic);

    QLineEdit *nameField() const { return m_name; }

private:
    explicit NoteGroupAddDialog(NotesLogic &logic);

    QLineEdit *m_name;
};
