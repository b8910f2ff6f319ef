#pragma once

#include "view/desktop/user/account_page.h"
#include "view/desktop/user/login_logic.h"

class EmailCodeButton;

// The registration page over the login page. A registration leaves it open and signs no one in.
class RegisterPage : public AccountPage
{
    Q_OBJECT
public:
    static constexpr char kName[] = "用户名";
    static constexpr char kEmail[] = "邮箱";
    static constexpr char kCode[] = "邮箱验证码";
    static constexpr char kPassword[] = "密码";
    static constexpr char kConfirmation[] = "确认密码";
    static constexpr char kRegister[] = "注册";
    static constexpr char kTooltip[] = "Extended";

    explicit RegisterPage(QWidget *parent = nullptr);

    // In the page's order: name, e-mail, code, password, confirmation.
    QList<AccountField *> fields() const { return m_fields; }
    EmailCodeButton *codeButton() const { return m_codeButton; }

private:
    void submit();

    LoginLogic m_logic;
    QList<AccountField *> m_fields;
    EmailCodeButton *m_codeButton;
};
