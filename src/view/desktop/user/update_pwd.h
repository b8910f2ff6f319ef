#pragma once

#include "view/desktop/user/mailed_code_form.h"

// "重置密码": a new password for the account of an e-mail address, proven by a mailed code.
class UpdatePwd : public MailedCodeForm
{
    Q_OBJECT
public:
    static constexpr char kEmail[] = "邮箱";
    static constexpr char kCode[] = "邮箱验证码";
    static constexpr char kPassword[] = "密码";
    static constexpr char kConfirmation[] = "确认密码";
    static constexpr char kAction[] = "修改密码";

    // Fields: e-mail, code, password, confirmation.
    explicit UpdatePwd(QWidget *parent = nullptr);

    EmailCodeButton *codeButton() const { return codeButtons().at(0); }
};
