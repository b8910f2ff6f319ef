#include "view/desktop/term/dialogs/host_key_dialog_asker.h"

#include "view/desktop/term/dialogs/host_key_dialog.h"

#include <QApplication>

void HostKeyDialogAsker::ask(const HostKeyQuestion &question, Answer answer)
{
    (new HostKeyDialog(question, std::move(answer), QApplication::activeWindow()))->start();
}
