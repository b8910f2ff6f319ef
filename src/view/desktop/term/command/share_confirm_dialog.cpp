/*
 * Builds the yes-or-no question from a text and two buttons; the caller acts on the dialog's
 * accepted signal.
 */
#include "view/desktop/term/command/share_confirm_dialog.h"

#include "view/common/dialog_texts.h"

#include <QLabel>
#include <QVBoxLayout>

ShareConfirmDialog::ShareConfirmDialog(QWidget *parent) : QuestionDialog(tr(kTitle), parent)
{
    body()->addWidget(new QLabel(tr(kText)));
    addButton(tr(DialogTexts::kCancel), false);
    addButton(tr(DialogTexts::kConfirm), true);
}
