/*
 * Asks a question with a cancel and a confirm button; the caller acts on the accepted signal, as
 * nothing is removed here.
 */
#include "view/desktop/market/command_remove_dialog.h"

#include "view/common/dialog_texts.h"

#include <QLabel>
#include <QVBoxLayout>

CommandRemoveDialog::CommandRemoveDialog(QWidget *parent) : MarketDialog(kTitle.toString(), kWidth, parent)
{
    body()->addWidget(new QLabel(kText.toString()));
    addButton(tr(DialogTexts::kCancel), false, kBackground);
    addButton(tr(DialogTexts::kConfirm), true, kConfirmBackground);
}
