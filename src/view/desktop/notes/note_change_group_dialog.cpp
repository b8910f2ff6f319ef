/*
 * Shows the note's group in a drop-down and has NotesLogic store a choice as soon as it is made,
 * which is why the confirm button is hidden.
 */
#include "view/desktop/notes/note_change_group_dialog.h"

#include "core/logic/note_groups/note_groups_service_logic.h"
#include "view/desktop/hosts/add/hint_combo_box.h"
#include "view/desktop/notes/note_group_entries.h"
#include "view/desktop/notes/notes_logic.h"

#include <QPushButton>

NoteChangeGroupDialog *NoteChangeGroupDialog::showDialog(NotesLogic &logic, std::shared_ptr<NoteModel> note)
{
    auto *dialog = new NoteChangeGroupDialog(logic, std::move(note));
    // Qualified, since the static showDialog of this class hides the inherited one.
    dialog->FormDialogFrame::showDialog(kWidth);
    return dialog;
}

NoteChangeGroupDialog::NoteChangeGroupDialog(NotesLogic &logic, std::shared_ptr<NoteModel> note)
    : FormDialogFrame(tr(kTitle), QString()), m_groups(new HintComboBox(tr(kNoGroup)))
{
    confirmButton()->hide();
    m_groups->setEntries(noteGroupEntries(logic.noteGroupsService.state, tr(kNoGroup)));
    // An empty group id means no group and selects the first entry, whose value is "all".
    m_groups->showValue(note->groupId.isEmpty() ? QString(NotesLogic::kAllGroups) : note->groupId);
    addWidget(m_groups);
    connect(m_groups, &HintComboBox::valueChosen, this, [this, &logic, note](const QString &value) {
        logic.changeNoteGroup(note, value);
        closeDialog();
    });
}
