/*
 * Runs the account logic and pages against a fake online service, checking returned results,
 * toasts, the stored user record and navigation. Calls go out through a machine wired to the
 * fake's address, and waiting helpers keep the test going until an answer arrives. Several tests
 * clear the fake's request log just before an action, so that an empty log afterwards proves the
 * action stayed local.
 */
#include "core/http/backup_machine.h"

#include "core/common/locator.h"
#include "core/logic/user/user_service_logic.h"
#include "support/fake_online_service.h"
#include "view/desktop/home/app_startup.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/menu/menu_logic.h"
#include "core/http/user_api.h"
#include "view/desktop/user/account_checks.h"
#include "view/desktop/user/account_field.h"
#include "view/desktop/user/email_code_button.h"
#include "view/desktop/user/login_logic.h"
#include "view/desktop/user/login_page.h"
#include "view/desktop/user/register_page.h"
#include "view/desktop/user/update_email.h"
#include "view/desktop/user/user_info.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace backup_test;

namespace {

// The machine sits in an optional because it needs the fake's address and is therefore built only
// in SetUp, once the fake is known to listen. TearDown drops it while the fake still exists.
class AccountPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.isListening());
        m_machine.emplace(m_fake.baseUrl(), &AppStartup::registerServices);
    }
    void TearDown() override { m_machine.reset(); }

    // Turns an asynchronous account call into a plain bool by waiting for its callback. If no
    // callback comes, the expectation fails and the result is false, so a test that expects a
    // refusal still can't pass on silence.
    bool run(const std::function<void(LoginLogic::Done)> &action)
    {
        std::optional<bool> accepted;
        action([&accepted](bool value) { accepted = value; });
        EXPECT_TRUE(waitUntil([&accepted] { return accepted.has_value(); }));
        return accepted.value_or(false);
    }
    // Joins title and message with a slash so one comparison covers both; with no toast yet it
    // gives an empty string.
    QString lastToast() const { return m_machine->toasts.isEmpty() ? QString() : m_machine->toasts.last().title + u'/' + m_machine->toasts.last().message; }
    // Null means that no one is signed in.
    std::shared_ptr<UserModel> stored() { return Locator::get<UserServiceLogic>().state.user.value(); }
    // Requests a code through the real API call, then reads it from the fake's accounts, which
    // takes the place of opening the mail.
    QString mailedCode(const QString &email)
    {
        bool sent = false;
        UserApi::sendEmailCode({{QStringLiteral("email"), email}}, [&sent](auto) { sent = true; });
        waitUntil([&sent] { return sent; });
        return m_fake.accounts().emailCode(email);
    }

    FakeOnlineService m_fake;
    std::optional<BackupMachine> m_machine;
    LoginLogic m_logic;
};

} // namespace

TEST_F(AccountPagesTest, RegisterSignInResetAndChangeEmail)
{
    // The same code serves both registrations below; the second is refused for the taken name, not
    // for the code.
    const QString code = mailedCode(QStringLiteral("dora@x"));
    EXPECT_TRUE(run([&](auto done) { m_logic.registerAccount("dora", "pw1", "dora@x", code, done); }));
    EXPECT_EQ(lastToast(), QStringLiteral("注册成功/恭喜注册成功！可进行登录"));
    EXPECT_EQ(stored(), nullptr) << "registration signs no one in";
    EXPECT_FALSE(run([&](auto done) { m_logic.registerAccount("dora", "pw1", "dora@x", code, done); }));
    EXPECT_EQ(lastToast(), QStringLiteral("注册失败/用户名已存在"));

    EXPECT_FALSE(run([&](auto done) { m_logic.login("dora", "wrong", true, done); }));
    EXPECT_EQ(lastToast(), QStringLiteral("登陆失败/用户名或密码错误"));
    EXPECT_EQ(stored(), nullptr);
    // Earlier calls left requests behind; clearing them makes the check below cover only the
    // sign-in without agreement.
    m_fake.clearRequests();
    EXPECT_FALSE(run([&](auto done) { m_logic.login("dora", "pw1", false, done); }));
    EXPECT_EQ(lastToast(), QStringLiteral("登陆失败/请先阅读并同意用户协议"));
    EXPECT_TRUE(m_fake.requests().isEmpty());

    // The refresh after the sign-in decides the stored record.
    m_fake.accounts().set(QStringLiteral("dora"), QStringLiteral("regIp"), QStringLiteral("10.1.1.1"));
    // The account name and the mail address must both lead to the same record.
    for (const char *name : {"dora", "dora@x"}) {
        // Going back to the login entry makes the second pass prove its own move to hosts, rather
        // than find the selection left by the first.
        Locator::get<MenuLogic>().selectMenu(QStringLiteral("login"));
        EXPECT_TRUE(run([&](auto done) { m_logic.login(QString::fromLatin1(name), "pw1", true, done); })) << name;
        ASSERT_NE(stored(), nullptr);
        EXPECT_EQ(stored()->name, QStringLiteral("dora"));
        EXPECT_EQ(stored()->regIp, QStringLiteral("10.1.1.1"));
        EXPECT_EQ(Locator::get<MenuLogic>().state().selectedKey.value(), QStringLiteral("hosts"));
        EXPECT_EQ(Locator::get<IndexLogic>().state().route.value(), QStringLiteral("/hosts"));
    }

    const QString resetCode = mailedCode(QStringLiteral("dora@x"));
    // A wrong code must not use up the mailed one: the next call succeeds with resetCode.
    EXPECT_FALSE(run([&](auto done) { m_logic.updatePwd("pw2", "dora@x", "000000", done); }));
    EXPECT_EQ(lastToast(), QStringLiteral("修改失败/验证码错误"));
    EXPECT_TRUE(run([&](auto done) { m_logic.updatePwd("pw2", "dora@x", resetCode, done); }));
    EXPECT_EQ(lastToast(), QStringLiteral("修改成功/密码修改成功，可进行登录"));
    // Signing in with the new password shows that the reset reached the account, not just the
    // toast.
    EXPECT_TRUE(run([&](auto done) { m_logic.login("dora", "pw2", true, done); }));

    // The change takes two codes, one mailed to the current address and one to the new address.
    const QString oldCode = mailedCode(QStringLiteral("dora@x"));
    const QString newCode = mailedCode(QStringLiteral("dora@y"));
    EXPECT_TRUE(run([&](auto done) { m_logic.updateEmail("dora@x", oldCode, "dora@y", newCode, done); }));
    EXPECT_EQ(lastToast(), QStringLiteral("修改成功/邮箱修改成功，可进行登录"));
    EXPECT_EQ(stored()->email, QStringLiteral("dora@x")) << "the stored record waits for its next refresh";
    EXPECT_EQ(m_fake.accounts().byName(QStringLiteral("dora"))->value(QStringLiteral("email")).toString(), "dora@y");
}

TEST_F(AccountPagesTest, ChecksShowUnderTheirFieldsAndSendNothing)
{
    // Messages come back in field order, with an empty string for a field that passes. Differing
    // passwords are reported under both password fields, while an empty confirmation gets its own
    // message instead: "a" with "" yields only the request to confirm.
    const std::pair<QList<QString>, QList<QString>> cases[] = {
        {AccountChecks::login("", ""), {"请输入用户名/邮箱", "请输入密码"}},
        {AccountChecks::registration("n", "e", "c", "a", "b"), {"", "", "", "两次密码不一致，请确认密码", "两次密码不一致，请确认密码"}},
        {AccountChecks::registration("", "", "", "", ""), {"请输入用户名", "请输入邮箱", "请输入邮箱验证码", "请输入密码", "请输入确认密码"}},
        {AccountChecks::passwordReset("e", "c", "a", ""), {"", "", "", "请输入确认密码"}},
        {AccountChecks::emailChange("", "", "", ""), {"请输入邮箱", "请输入邮箱验证码", "请输入新邮箱", "请输入新邮箱验证码"}},
    };
    for (const auto &[messages, expected] : cases)
        EXPECT_EQ(messages, expected);

    m_fake.clearRequests();
    LoginPage page;
    page.loginButton()->click();
    EXPECT_EQ(page.nameField()->message(), QStringLiteral("请输入用户名/邮箱"));
    EXPECT_EQ(page.passwordField()->message(), QStringLiteral("请输入密码"));
    page.registerButton()->click();
    auto *registration = qobject_cast<RegisterPage *>(page.currentPage());
    ASSERT_NE(registration, nullptr);
    // Fields 3 and 4 are the password and its confirmation, in the order the registration check
    // uses.
    registration->fields()[3]->edit()->setText(QStringLiteral("a"));
    registration->fields()[4]->edit()->setText(QStringLiteral("b"));
    registration->actionButton()->click();
    EXPECT_EQ(registration->fields()[3]->message(), QStringLiteral("两次密码不一致，请确认密码"));
    EXPECT_EQ(registration->fields()[4]->message(), QStringLiteral("两次密码不一致，请确认密码"));
    // The condition never holds, so this just runs for 100 ms, giving a request sent by mistake
    // time to reach the fake before the log is checked.
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(m_fake.requests().isEmpty());
}

TEST_F(AccountPagesTest, TheTwoCodeButtonsOfTheEmailPageAreIndependent)
{
    UpdateEmail page;
    // The new address is still empty, so this press ends in a toast and must leave its button
    // ready, as the last two checks confirm.
    page.newCodeButton()->click();
    EXPECT_EQ(lastToast(), QStringLiteral("获取失败/请输入邮箱"));
    page.fields()[0]->edit()->setText(QStringLiteral("e@x"));
    page.codeButton()->click();
    // The code's arrival at the fake proves that the request went out for the address in field 0.
    ASSERT_TRUE(waitUntil([&] { return !m_fake.accounts().emailCode("e@x").isEmpty(); }));
    EXPECT_FALSE(page.codeButton()->isEnabled());
    EXPECT_EQ(page.codeButton()->text(), QStringLiteral("120 秒后重试"));
    EXPECT_TRUE(page.newCodeButton()->isEnabled());
    EXPECT_EQ(page.newCodeButton()->text(), QStringLiteral("获取验证码"));
}

TEST_F(AccountPagesTest, LogOutForgetsTheAccountAndSendsNothing)
{
    const QJsonObject account = m_fake.accounts().add(QStringLiteral("erin"), QStringLiteral("pw"), QStringLiteral("e@x"));
    // Signs in directly with the account object, without going through the login form.
    m_machine->signIn(account);
    auto card = std::make_unique<UserInfo>();
    EXPECT_EQ(card->name(), QStringLiteral("erin"));
    // The last row counts days up to today and changes with the date, so it is compared with
    // itself here and only its suffix is checked next.
    EXPECT_EQ(card->rowValues(), (QStringList{"--", "2024-05-01 10:00:00", card->rowValues().last()}));
    EXPECT_TRUE(card->rowValues().last().endsWith(QStringLiteral(" 天")));
    // Lets requests started by the sign-in or the card finish, so that they don't land in the log
    // after it is cleared.
    waitUntil([] { return false; }, 100);
    m_fake.clearRequests();
    card->logoutButton()->click();
    // The route change marks the end of the log-out; the stored user and the menu are checked only
    // after it.
    ASSERT_TRUE(waitUntil([&] { return Locator::get<IndexLogic>().state().route.value() == QStringLiteral("/login"); }));
    EXPECT_EQ(stored(), nullptr);
    EXPECT_EQ(Locator::get<MenuLogic>().state().selectedKey.value(), QStringLiteral("login"));
    EXPECT_TRUE(m_fake.requests().isEmpty());
}
