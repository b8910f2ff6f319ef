#pragma once

#include "view/desktop/user/account_page.h"
#include "view/desktop/user/login_logic.h"

class EmailCodeButton;

// "更换绑定邮箱": moves the account to a new address, with a code mailed to each.
class UpdateEmail : public AccountPage
{
    Q_OBJECT
public:
    static constexpr char kEmail[] = "邮箱";
    static constexpr char kCode[] = "邮箱验证码";
    static constexpr char kNewEmail[] = "更换新邮箱";
    static constexpr char kAction[] = "绑定邮箱";
    static constexpr char kTooltip[] = "Extended";

    explicit UpdateEmail(QWidget *parent = nullptr);

    // E-mail, its code, new e-mail, its code.
    QList<AccountField *> fields() const { return m_fields; }
    EmailCodeButton *codeButton() const { return m_codeButton; }
    EmailCodeButton *newCodeButton() const { return m_newCodeButton; }

private:
    void submit();

    LoginLogic m_logic;
    QList<AccountField *> m_fields;
    EmailCodeButton *m_codeButton;
    EmailCodeButton *m_newCodeButton;
};
