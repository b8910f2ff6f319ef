#pragma once

#include "view/desktop/user/mailed_code_form.h"

// The registration page over the login page. A registration leaves it open and signs no one in.
class RegisterPage : public MailedCodeForm
{
    Q_OBJECT
public:
    static constexpr char kName[] = "用户名";
    static constexpr char kEmail[] = "邮箱";
    static constexpr char kCode[] = "邮箱验证码";
    static constexpr char kPassword[] = "密码";
    static constexpr char kConfirmation[] = "确认密码";
    static constexpr char kRegister[] = "注册";

    // Fields in the page's order: name, e-mail, code, password, confirmation.
    explicit RegisterPage(QWidget *parent = nullptr);

    EmailCodeButton *codeButton() const { return codeButtons().at(0); }
};
