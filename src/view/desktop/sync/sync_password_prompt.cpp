/*
 * Chains two dialogs by their finished signals: the end of the notice opens the password dialog,
 * and the end of that one passes its entry to the callback.
 */
#include "view/desktop/sync/sync_password_prompt.h"

#include "view/desktop/sync/sync_notice_dialog.h"
#include "view/desktop/sync/sync_password_dialog.h"

#include <QCoreApplication>

namespace {
QString translated(const char *text)
{
    return QCoreApplication::translate("SyncPasswordPrompt", text);
}
} // namespace

void SyncPasswordPrompt::ask(std::function<void(CloudSync::PasswordEntry)> answer)
{
    auto *notice = new SyncNoticeDialog(translated(kNoticeText), translated(kUnderstood), true);
    QObject::connect(notice, &QDialog::finished, [answer = std::move(answer)] {
        auto *dialog = new SyncPasswordDialog;
        // finished also comes after a cancel, so the callback then gets the empty entry.
        QObject::connect(dialog, &QDialog::finished, [dialog, answer] { answer(dialog->entry()); });
        dialog->start();
    });
    notice->start();
}
