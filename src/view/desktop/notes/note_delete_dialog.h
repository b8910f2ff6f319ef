#pragma once

#include "view/desktop/term/dialogs/question_dialog.h"

#include <QString>

class NotesLogic;
class QPushButton;

// "删除笔记": asks before a note is deleted; "确定" deletes it.
class NoteDeleteDialog : public QuestionDialog
{
    Q_OBJECT
public:
    static constexpr char kTitle[] = "删除笔记";
    static constexpr char kQuestion[] = "是否确定删除该笔记?";

    // Returns at once; the dialog deletes itself once answered.
    static NoteDeleteDialog *ask(NotesLogic &logic, const QString &noteId, QWidget *parent);

    QPushButton *confirmButton() const { return m_confirm; }

private:
    NoteDeleteDialog(NotesLogic &logic, const QString &noteId, QWidget *parent);

    QPushButton *m_confirm;
};
