/*
 * Stops with an error toast when the user is not signed in; otherwise asks for confirmation and
 * opens the category dialog once that is accepted.
 */
#include "view/desktop/term/command/command_share_flow.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/logic/user/user_service_logic.h"
#include "view/desktop/term/command/command_class_dialog.h"
#include "view/desktop/term/command/share_confirm_dialog.h"

#include <QCoreApplication>
#include <QPointer>

void CommandShareFlow::start(QWidget *parent, const std::shared_ptr<CommandModel> &command)
{
    if (!Locator::getOrPut<UserServiceLogic>().isLogin()) {
        Toast::show(QCoreApplication::translate("CommandShareFlow", kFailedTitle),
                    QCoreApplication::translate("CommandShareFlow", kSignInText), Toast::Kind::Error);
        return;
    }
    auto *question = new ShareConfirmDialog(parent);
    // The QPointer turns null if the parent is destroyed while the question is open, and the
    // captured shared pointer keeps the command alive until then.
    QObject::connect(question, &QDialog::accepted, question, [parent = QPointer(parent), command] {
        (new CommandClassDialog(command, parent))->start();
    });
    question->start();
}
