#pragma once

#include "view/desktop/user/account_page.h"
#include "view/desktop/user/login_logic.h"

class QCheckBox;
class QLabel;
class QStackedWidget;

// The page of the route "/login": sign-in by user name or e-mail, the agreement, and the
// pages stacked over it (registration, password reset, e-mail change), each removed by its
// "登录" together with its running countdowns.
class LoginPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kNameHint[] = "用户名/邮箱";
    static constexpr char kPasswordHint[] = "密码";
    static constexpr char kLogin[] = "登录";
    static constexpr char kAgreement[] = "我已阅读并接受用户协议";
    static constexpr char kTermsUrl[] = "https://ovrant.com/terms";
    static constexpr char kRegister[] = "注册";
    static constexpr char kMore[] = "更多";
    static constexpr char kResetPassword[] = "重置密码";
    static constexpr char kChangeEmail[] = "更换绑定邮箱";
    static constexpr int kAgreementPixelSize = 14;

    explicit LoginPage(QWidget *parent = nullptr);

    AccountField *nameField() const { return m_name; }
    AccountField *passwordField() const { return m_password; }
    QCheckBox *agreement() const { return m_agreement; }
    QPushButton *loginButton() const;
    QPushButton *registerButton() const { return m_register; }
    QPushButton *moreButton() const { return m_more; }
    // The page on top: the sign-in form, or one opened over it.
    QWidget *currentPage() const;

    void openOver(AccountPage *page);

private:
    void login();
    void openMore();

    LoginLogic m_logic;
    QStackedWidget *m_stack;
    AccountPage *m_form;
    AccountField *m_name;
    AccountField *m_password;
    QCheckBox *m_agreement;
    QPushButton *m_register;
    QPushButton *m_more;
};
