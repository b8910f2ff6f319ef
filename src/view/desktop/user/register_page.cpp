#include "view/desktop/user/register_page.h"

#include "view/desktop/user/account_checks.h"
#include "view/desktop/user/account_field.h"
#include "view/desktop/user/email_code_button.h"

#include <QPushButton>

RegisterPage::RegisterPage(QWidget *parent) : AccountPage(parent), m_logic([this] { showUnreachable(); })
{
    m_fields = {addField(tr(kName)), addField(tr(kEmail)), addField(tr(kCode)), addField(tr(kPassword), true),
                addField(tr(kConfirmation), true)};
    m_codeButton = new EmailCodeButton(*m_fields[1]);
    m_fields[2]->addTrailing(m_codeButton);
    connect(setAction(tr(kRegister), QString::fromLatin1(kTooltip)), &QPushButton::clicked, this, &RegisterPage::submit);
    addCloseButton();
}

void RegisterPage::submit()
{
    const auto text = [this](int i) { return m_fields[i]->text(); };
    if (!showChecks(m_fields, AccountChecks::registration(text(0), text(1), text(2), text(3), text(4))))
        return;
    m_logic.registerAccount(text(0), text(3), text(1), text(2));
}
