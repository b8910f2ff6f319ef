#include "view/desktop/user/update_pwd.h"

#include "view/desktop/user/account_checks.h"
#include "view/desktop/user/account_field.h"
#include "view/desktop/user/email_code_button.h"

#include <QPushButton>

UpdatePwd::UpdatePwd(QWidget *parent) : AccountPage(parent), m_logic([this] { showUnreachable(); })
{
    m_fields = {addField(tr(kEmail)), addField(tr(kCode)), addField(tr(kPassword), true),
                addField(tr(kConfirmation), true)};
    m_codeButton = new EmailCodeButton(*m_fields[0]);
    m_fields[1]->addTrailing(m_codeButton);
    connect(setAction(tr(kAction), QString::fromLatin1(kTooltip)), &QPushButton::clicked, this, &UpdatePwd::submit);
    addCloseButton();
}

void UpdatePwd::submit()
{
    const auto text = [this](int i) { return m_fields[i]->text(); };
    if (!showChecks(m_fields, AccountChecks::passwordReset(text(0), text(1), text(2), text(3))))
        return;
    m_logic.updatePwd(text(2), text(0), text(1));
}
