#pragma once

#include "view/desktop/user/account_page.h"
#include "view/desktop/user/login_logic.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class EmailCodeButton;

// An account page whose action is proven by codes mailed to the addresses it asks for: its fields
// in their order, each code field with the button that mails the code to the address in the field
// before it, the action button, and the way back to the login page. The action runs only when
// every field passes its check.
class MailedCodeForm : public AccountPage
{
    Q_OBJECT
public:
    static constexpr char kTooltip[] = "Extended";

    QList<AccountField *> fields() const { return m_fields; }
    // In the page's order.
    QList<EmailCodeButton *> codeButtons() const { return m_codeButtons; }

protected:
    struct Field
    {
        enum Kind { Text, Hidden, Code };
        const char *hint;
        Kind kind = Text;
    };
    // One message per field, as AccountChecks gives them, over the fields' texts.
    using Checks = std::function<QList<QString>(const QStringList &texts)>;
    using Submit = std::function<void(LoginLogic &logic, const QStringList &texts)>;

    MailedCodeForm(const QList<Field> &fields, const char *action, Checks checks, Submit submit,
                   QWidget *parent = nullptr);

private:
    void submit();

    LoginLogic m_logic;
    QList<AccountField *> m_fields;
    QList<EmailCodeButton *> m_codeButtons;
    Checks m_checks;
    Submit m_submit;
};
