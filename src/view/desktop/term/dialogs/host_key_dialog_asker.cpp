/*
 * Turns a host key question into a started HostKeyDialog and moves the answer callback into it.
 */
#include "view/desktop/term/dialogs/host_key_dialog_asker.h"

#include "view/common/glass_dialog.h"
#include "view/desktop/term/dialogs/host_key_dialog.h"

void HostKeyDialogAsker::ask(const HostKeyQuestion &question, Answer answer)
{
    (new HostKeyDialog(question, std::move(answer), GlassDialog::hostWindow()))->start();
}
