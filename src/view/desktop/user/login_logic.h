#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The account pages' actions against the online service, with their toasts. Each runs only
// on fields that passed AccountChecks; done gets whether the service accepted (false also for
// no reply). No reply at all goes to `unreachable`, which the page tells beside its button.
class LoginLogic
{
public:
    using Done = std::function<void(bool accepted)>;

    explicit LoginLogic(std::function<void()> unreachable = {});

    static constexpr char kLoginFailed[] = "登陆失败";
    static constexpr char kNoAgreement[] = "请先阅读并同意用户协议";
    static constexpr char kRegistered[] = "注册成功";
    static constexpr char kRegisteredText[] = "恭喜注册成功！可进行登录";
    static constexpr char kRegisterFailed[] = "注册失败";
    static constexpr char kChanged[] = "修改成功";
    static constexpr char kPasswordChanged[] = "密码修改成功，可进行登录";
    static constexpr char kEmailChanged[] = "邮箱修改成功，可进行登录";
    static constexpr char kChangeFailed[] = "修改失败";
    static constexpr int kRefusedMs = 3000;
    static constexpr int kRegisteredMs = 4000;
    static constexpr int kPasswordChangedMs = 3000;
    static constexpr int kEmailChangedMs = 4000;

    // Signs in; on success stores the account, refreshes it and opens the host list.
    void login(const QString &name, const QString &password, bool agreed, Done done = {});
    void registerAccount(const QString &name, const QString &password, const QString &email, const QString &code,
                         Done done = {});
    void updatePwd(const QString &password, const QString &email, const QString &code, Done done = {});
    void updateEmail(const QString &email, const QString &code, const QString &newEmail, const QString &newCode,
                     Done done = {});

private:
    std::function<void()> m_unreachable;
    // Lives with the logic: replies after it are dropped.
    QObject m_alive;
};
