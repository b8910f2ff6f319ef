/*
 * Takes a name and asks NotesLogic to add a group with it, closing once the group is stored.
 */
#include "view/desktop/notes/note_group_add_dialog.h"

#include "view/desktop/notes/notes_logic.h"

#include <QLineEdit>
#include <QPushButton>

NoteGroupAddDialog *NoteGroupAddDialog::showDialog(NotesLogic &logic)
{
    auto *dialog = new NoteGroupAddDialog(logic);
    dialog->FormDialogFrame::showDialog(kWidth);
    dialog->m_name->setFocus();
    return dialog;
}

NoteGroupAddDialog::NoteGroupAddDialog(NotesLogic &logic)
    : FormDialogFrame(tr(kTitle), tr(kConfirm)), m_name(new QLineEdit)
{
    cancelButton()->hide();
    addField(tr(kNameLabel), m_name);
    connect(confirmButton(), &QPushButton::clicked, this, [this, &logic] {
        // A failure is shown by the logic and leaves the dialog open with the name.
        logic.addGroup(m_name->text(), [close = closeWhenStored()](Status stored) { close(stored.ok()); });
    });
    // Enter goes through the button, so both ways share one handler.
    connect(m_name, &QLineEdit::returnPressed, confirmButton(), &QPushButton::click);
}
