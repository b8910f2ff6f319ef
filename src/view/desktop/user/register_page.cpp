/*
 * Describes registration as data for MailedCodeForm. The field order fixes the indexes in both
 * functions: t[0] name, t[1] e-mail, t[2] code, t[3] password, t[4] confirmation, which is checked
 * but not sent.
 */
#include "view/desktop/user/register_page.h"

#include "view/desktop/user/account_checks.h"

RegisterPage::RegisterPage(QWidget *parent)
    : MailedCodeForm(
          {{kName}, {kEmail}, {kCode, Field::Code}, {kPassword, Field::Hidden}, {kConfirmation, Field::Hidden}}, kRegister,
          [](const QStringList &t) { return AccountChecks::registration(t[0], t[1], t[2], t[3], t[4]); },
          [](LoginLogic &logic, const QStringList &t) { logic.registerAccount(t[0], t[3], t[1], t[2]); }, parent)
{
}
