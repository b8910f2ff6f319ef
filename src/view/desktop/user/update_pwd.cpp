/*
 * Gives the base form its fields, check and request; the request takes the password t[2] first,
 * then t[0] and t[1], while the confirmation t[3] goes to the check alone.
 */
#include "view/desktop/user/update_pwd.h"

#include "view/desktop/user/account_checks.h"

UpdatePwd::UpdatePwd(QWidget *parent)
    : MailedCodeForm({{kEmail}, {kCode, Field::Code}, {kPassword, Field::Hidden}, {kConfirmation, Field::Hidden}}, kAction,
                     [](const QStringList &t) { return AccountChecks::passwordReset(t[0], t[1], t[2], t[3]); },
                     [](LoginLogic &logic, const QStringList &t) { logic.updatePwd(t[2], t[0], t[1]); }, parent)
{
}
