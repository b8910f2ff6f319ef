/*
 * Asks for confirmation and hands the note's id to NotesLogic when the dialog is accepted;
 * cancelling leaves the note alone.
 */
#include "view/desktop/notes/note_delete_dialog.h"

#include "view/common/dialog_texts.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/notes/notes_logic.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NoteDeleteDialog *NoteDeleteDialog::ask(NotesLogic &logic, const QString &noteId, QWidget *parent)
{
    auto *dialog = new NoteDeleteDialog(logic, noteId, parent);
    dialog->start();
    return dialog;
}

NoteDeleteDialog::NoteDeleteDialog(NotesLogic &logic, const QString &noteId, QWidget *parent)
    : QuestionDialog(tr(kTitle), parent)
{
    body()->addWidget(new QLabel(tr(kQuestion)));
    addButton(tr(DialogTexts::kCancel), false)->setFlat(true);
    m_confirm = addButton(tr(DialogTexts::kConfirm), true);
    // The application's style sheet fills buttons, so the red goes through one too.
    m_confirm->setStyleSheet(QStringLiteral("background: %1;").arg(QColor::fromRgba(CustomAppTheme::kRed).name()));
    // The id is copied because the answer comes after ask has returned. The logic is held by
    // reference and must outlive the dialog.
    connect(this, &QDialog::accepted, this, [&logic, noteId] { logic.deleteNote(noteId); });
}
