#pragma once

#include "view/desktop/user/mailed_code_form.h"

// "更换绑定邮箱": moves the account to a new address, with a code mailed to each.
class UpdateEmail : public MailedCodeForm
{
    Q_OBJECT
public:
    static constexpr char kEmail[] = "邮箱";
    static constexpr char kCode[] = "邮箱验证码";
    static constexpr char kNewEmail[] = "更换新邮箱";
    static constexpr char kAction[] = "绑定邮箱";

    // Fields: e-mail, its code, new e-mail, its code.
    explicit UpdateEmail(QWidget *parent = nullptr);

    EmailCodeButton *codeButton() const { return codeButtons().at(0); }
    EmailCodeButton *newCodeButton() const { return codeButtons().at(1); }
};
