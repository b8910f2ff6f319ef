#pragma once

#include <QList>
#include <QString>

// The field checks of the account pages, run when their action button is pressed: one message
// per field, empty when the field passes.
class AccountChecks
{
public:
    static constexpr char kNoNameOrEmail[] = "请输入用户名/邮箱";
    static constexpr char kNoPassword[] = "请输入密码";
    static constexpr char kNoName[] = "请输入用户名";
    static constexpr char kNoEmail[] = "请输入邮箱";
    static constexpr char kNoCode[] = "请输入邮箱验证码";
    static constexpr char kNoConfirmation[] = "请输入确认密码";
    static constexpr char kMismatch[] = "两次密码不一致，请确认密码";
    static constexpr char kNoNewEmail[] = "请输入新邮箱";
    static constexpr char kNoNewCode[] = "请输入新邮箱验证码";

    // Name or e-mail, password.
    static QList<QString> login(const QString &name, const QString &password);
    // Name, e-mail, code, password, confirmation.
    static QList<QString> registration(const QString &name, const QString &email, const QString &code,
                                       const QString &password, const QString &confirmation);
    // E-mail, code, password, confirmation.
    static QList<QString> passwordReset(const QString &email, const QString &code, const QString &password,
                                        const QString &confirmation);
    // E-mail, its code, new e-mail, its code.
    static QList<QString> emailChange(const QString &email, const QString &code, const QString &newEmail,
                                      const QString &newCode);
    static bool passed(const QList<QString> &messages);
};
