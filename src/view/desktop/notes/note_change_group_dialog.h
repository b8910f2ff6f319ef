#pragma once

#include "core/model/note_model.h"
#include "view/desktop/hosts/add_tabs/form_dialog_frame.h"

#include <memory>

class HintComboBox;
class NotesLogic;

// "更改分组": the note's group in a drop-down; a choice moves the note and closes the dialog.
class NoteChangeGroupDialog : public FormDialogFrame
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "更改分组";
    static constexpr char kNoGroup[] = "无分组";
    static constexpr int kWidth = 360;

    static NoteChangeGroupDialog *showDialog(NotesLogic &logic, std::shared_ptr<NoteModel> note);

    HintComboBox *groups() const { return m_groups; }

private:
    NoteChangeGroupDialog(NotesLogic &logic, std::shared_ptr<NoteModel> note);

    HintComboBox *m_groups;
};
