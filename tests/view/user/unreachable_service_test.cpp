/*
 * Submits the sign-in and registration forms while the online service can't be reached and checks
 * that the failure is shown on the page itself. Each case fills a fresh login page, submits it and
 * returns the page that should show the notice. The shared loop then waits for the notice, presses
 * again, and waits for it to return.
 */
#include "view/desktop/user/account_field.h"
#include "view/desktop/user/account_page.h"
#include "view/desktop/user/login_page.h"
#include "view/desktop/user/register_page.h"
#include "view/home/app_online_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using online_test::eventually;

class UnreachableAccountTest : public UnreachableOnlineFixture
{
};

// Keeps the loop free of form details: a case names itself for the trace and knows how to fill its
// form.
struct FormCase
{
    const char *what;
    // Fills the page's fields and presses its button; returns the page the answer shows on.
    std::function<AccountPage *(LoginPage &)> submit;
};

// Sets the text of the line edit inside the field directly, without key events.
void type(AccountField *field, const QString &text)
{
    field->findChild<QLineEdit *>()->setText(text);
}

TEST_F(UnreachableAccountTest, SignInAndRegistrationSayBesideTheirButtonThatTheServiceIsOutOfReach)
{
    const FormCase cases[] = {
        {"sign-in",
         [](LoginPage &page) {
             type(page.nameField(), QStringLiteral("dora"));
             type(page.passwordField(), QStringLiteral("pw1"));
             page.agreement()->setChecked(true);
             QTest::mouseClick(page.loginButton(), Qt::LeftButton);
             // Signing in stays on the current page, so that is where the notice is expected.
             return static_cast<AccountPage *>(page.currentPage());
         }},
        {"registration",
         [](LoginPage &page) {
             QTest::mouseClick(page.registerButton(), Qt::LeftButton);
             auto *form = static_cast<RegisterPage *>(page.currentPage());
             // In field order, with matching passwords, so that the form's own checks pass and a
             // request is really tried.
             const QStringList texts{"dora", "dora@example.com", "123456", "pw1pw1", "pw1pw1"};
             for (int i = 0; i < texts.size(); ++i)
                 type(form->fields()[i], texts[i]);
             QTest::mouseClick(form->actionButton(), Qt::LeftButton);
             return static_cast<AccountPage *>(form);
         }},
    };
    for (const FormCase &c : cases) {
        SCOPED_TRACE(c.what);
        LoginPage page;
        page.resize(900, 700);
        // A label counts as visible only when its window is shown, so the checks below depend on
        // this.
        page.show();
        AccountPage *shown = c.submit(page);
        ASSERT_TRUE(eventually([&] { return shown->failureLabel()->isVisible(); }, 10000));
        EXPECT_EQ(shown->failureLabel()->text(), QString::fromUtf8(AccountPage::kUnreachable));
        EXPECT_TRUE(m_toasts.isEmpty()) << "said on the page, not in a toast";
        // What the user typed stays, and the next press takes the notice away until its answer.
        EXPECT_EQ(shown->findChild<QLineEdit *>()->text(), QStringLiteral("dora"));
        QTest::mouseClick(shown->actionButton(), Qt::LeftButton);
        EXPECT_FALSE(shown->failureLabel()->isVisible());
        ASSERT_TRUE(eventually([&] { return shown->failureLabel()->isVisible(); }, 10000));
        // Starts the next case with an empty toast list.
        m_toasts.clear();
    }
}

} // namespace
