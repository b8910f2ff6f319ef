/*
 * Shows the sign-in form as the bottom page of a stack and opens the other account pages above it.
 * The form is built here from AccountPage's parts, and its button leads through the field checks
 * to LoginLogic. Registration opens from the foot, password reset and e-mail change from the sheet
 * behind the other foot button. Each of them is created when chosen, so it starts blank, and is
 * deleted when it asks to close.
 */
#include "view/desktop/user/login_page.h"

#include "core/common/error_hook.h"
#include "core/common/external_open.h"
#include "view/desktop/notes/note_bottom_sheet.h"
#include "view/desktop/user/account_checks.h"
#include "view/desktop/user/account_field.h"
#include "view/desktop/user/register_page.h"
#include "view/desktop/user/update_email.h"
#include "view/desktop/user/update_pwd.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr QRgb kAgreementBlue = 0xFF2196F3;

// The sign-in form: the login page's own content below the pages opened over it.
class LoginForm : public AccountPage
{
public:
    using AccountPage::addBelowAction;
    using AccountPage::addField;
    using AccountPage::addFootButton;
    using AccountPage::setAction;
    using AccountPage::showChecks;
};
} // namespace

LoginPage::LoginPage(QWidget *parent)
    : QWidget(parent)
    , m_logic([this] { m_form->showUnreachable(); })
    , m_stack(new QStackedWidget)
    , m_agreement(new QCheckBox)
{
    auto *form = new LoginForm;
    m_form = form;
    m_name = form->addField(tr(kNameHint));
    m_password = form->addField(tr(kPasswordHint), true);
    connect(form->setAction(tr(kLogin), tr(kLogin)), &QPushButton::clicked, this, &LoginPage::login);
    m_register = form->addFootButton(tr(kRegister), QStringLiteral("add"), false);
    m_more = form->addFootButton(tr(kMore), QStringLiteral("more_horiz"), true);

    // The arguments are replaced in one pass, so a percent sign in one of them is not taken for a
    // placeholder. name() leaves out the alpha: 0xFF2196F3 becomes #2196f3.
    auto *terms = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none\">%3</a>")
                                 .arg(QString::fromLatin1(kTermsUrl), QColor::fromRgba(kAgreementBlue).name(),
                                      tr(kAgreement)));
    QFont small = terms->font();
    small.setPixelSize(kAgreementPixelSize);
    terms->setFont(small);
    terms->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The label does not open links by itself; the click arrives here, and a failure to open goes
    // to the error hook.
    connect(terms, &QLabel::linkActivated, this, [](const QString &url) {
        if (const Status opened = ExternalOpen::openUrl(url); !opened)
            ErrorHook::report(opened.error());
    });
    auto *agreementRow = new QHBoxLayout;
    // The box has no text of its own, so a click on the words beside it opens the terms and does
    // not tick it.
    agreementRow->addWidget(m_agreement);
    agreementRow->addWidget(terms, 1);
    auto *extra = new QWidget;
    extra->setLayout(agreementRow);
    form->addBelowAction(extra);

    connect(m_register, &QPushButton::clicked, this, [this] { openOver(new RegisterPage); });
    connect(m_more, &QPushButton::clicked, this, &LoginPage::openMore);
    m_stack->addWidget(m_form);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}

QPushButton *LoginPage::loginButton() const
{
    return m_form->actionButton();
}

QWidget *LoginPage::currentPage() const
{
    return m_stack->currentWidget();
}

void LoginPage::openOver(AccountPage *page)
{
    // The stack becomes the page's parent and so its owner. The page goes in last, and removing it
    // brings back the one below.
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    connect(page, &AccountPage::closeRequested, this, [this, page] {
        // removeWidget only takes the page out of the stack, it does not delete it. The signal
        // comes from a click on the page's own button, so the deletion waits until control is back
        // in the event loop.
        m_stack->removeWidget(page);
        page->deleteLater();
    });
}

void LoginPage::login()
{
    const QString name = m_name->text();
    const QString password = m_password->text();
    // The fields stand in the order of the messages from AccountChecks::login: name, then
    // password.
    if (!LoginForm::showChecks({m_name, m_password}, AccountChecks::login(name, password)))
        return;
    m_logic.login(name, password, m_agreement->isChecked());
}

void LoginPage::openMore()
{
    NoteBottomSheet::show(this, {
        {tr(kResetPassword), QStringLiteral("key"), [this] { openOver(new UpdatePwd); }},
        {tr(kChangeEmail), QStringLiteral("mail"), [this] { openOver(new UpdateEmail); }},
    });
}
