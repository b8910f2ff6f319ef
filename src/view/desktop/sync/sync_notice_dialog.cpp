/*
 * Builds a notice on the question dialog from a word-wrapped label and one button.
 */
#include "view/desktop/sync/sync_notice_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SyncNoticeDialog::SyncNoticeDialog(const QString &text, const QString &button, bool modalBeside, QWidget *parent)
    : QuestionDialog(tr(kTitle), parent)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(kTextPixelSize);
    label->setFont(font);
    label->setWordWrap(true);
    body()->addWidget(label);
    m_button = addButton(button, true);
    // Inverted: with `modalBeside` true, closing by a click beside the dialog is switched off.
    setClosedByClickBeside(!modalBeside);
}
