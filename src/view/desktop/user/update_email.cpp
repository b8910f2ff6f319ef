#include "view/desktop/user/update_email.h"

#include "view/desktop/user/account_checks.h"
#include "view/desktop/user/account_field.h"
#include "view/desktop/user/email_code_button.h"

#include <QPushButton>

UpdateEmail::UpdateEmail(QWidget *parent) : AccountPage(parent), m_logic([this] { showUnreachable(); })
{
    m_fields = {addField(tr(kEmail)), addField(tr(kCode)), addField(tr(kNewEmail)), addField(tr(kCode))};
    m_codeButton = new EmailCodeButton(*m_fields[0]);
    m_fields[1]->addTrailing(m_codeButton);
    m_newCodeButton = new EmailCodeButton(*m_fields[2]);
    m_fields[3]->addTrailing(m_newCodeButton);
    connect(setAction(tr(kAction), QString::fromLatin1(kTooltip)), &QPushButton::clicked, this, &UpdateEmail::submit);
    addCloseButton();
}

void UpdateEmail::submit()
{
    const auto text = [this](int i) { return m_fields[i]->text(); };
    if (!showChecks(m_fields, AccountChecks::emailChange(text(0), text(1), text(2), text(3))))
        return;
    m_logic.updateEmail(text(0), text(1), text(2), text(3));
}
