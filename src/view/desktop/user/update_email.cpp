/*
 * Gives the base form its four fields, the check and the request, both of which read the texts in
 * field order.
 */
#include "view/desktop/user/update_email.h"

#include "view/desktop/user/account_checks.h"

UpdateEmail::UpdateEmail(QWidget *parent)
    : MailedCodeForm({{kEmail}, {kCode, Field::Code}, {kNewEmail}, {kCode, Field::Code}}, kAction,
                     [](const QStringList &t) { return AccountChecks::emailChange(t[0], t[1], t[2], t[3]); },
                     [](LoginLogic &logic, const QStringList &t) { logic.updateEmail(t[0], t[1], t[2], t[3]); }, parent)
{
}
