#pragma once

#include "view/desktop/user/account_page.h"
#include "view/desktop/user/login_logic.h"

class EmailCodeButton;

// "重置密码": a new password for the account of an e-mail address, proven by a mailed code.
class UpdatePwd : public AccountPage
{
    Q_OBJECT
public:
    static constexpr char kEmail[] = "邮箱";
    static constexpr char kCode[] = "邮箱验证码";
    static constexpr char kPassword[] = "密码";
    static constexpr char kConfirmation[] = "确认密码";
    static constexpr char kAction[] = "修改密码";
    static constexpr char kTooltip[] = "Extended";

    explicit UpdatePwd(QWidget *parent = nullptr);

    // E-mail, code, password, confirmation.
    QList<AccountField *> fields() const { return m_fields; }
    EmailCodeButton *codeButton() const { return m_codeButton; }

private:
    void submit();

    LoginLogic m_logic;
    QList<AccountField *> m_fields;
    EmailCodeButton *m_codeButton;
};
