/*
 * Builds an account page from a list of fields and runs its action through two functions given by
 * the subclass. A press collects the texts in field order, shows the messages from m_checks and
 * calls m_submit only if all passed. Both functions address the texts by position.
 */
#include "view/desktop/user/mailed_code_form.h"

#include "view/desktop/user/account_field.h"
#include "view/desktop/user/email_code_button.h"

#include <QPushButton>

MailedCodeForm::MailedCodeForm(const QList<Field> &fields, const char *action, Checks checks, Submit submit,
                               QWidget *parent)
    : AccountPage(parent), m_logic([this] { showUnreachable(); }), m_checks(std::move(checks)), m_submit(std::move(submit))
{
    for (const Field &field : fields) {
        AccountField *added = addField(tr(field.hint), field.kind == Field::Hidden);
        // The new field is not in m_fields yet, so last() is the one before it. In registration
        // the code at index 2 gets a button that mails to the e-mail at index 1. A code field in
        // first place gets no button.
        if (field.kind == Field::Code && !m_fields.isEmpty()) {
            auto *button = new EmailCodeButton(*m_fields.last());
            added->addTrailing(button);
            m_codeButtons.append(button);
        }
        m_fields.append(added);
    }
    connect(setAction(tr(action), QString::fromLatin1(kTooltip)), &QPushButton::clicked, this, &MailedCodeForm::submit);
    addCloseButton();
}

void MailedCodeForm::submit()
{
    // Read once, so what was checked is exactly what is submitted.
    QStringList texts;
    for (const AccountField *field : m_fields)
        texts.append(field->text());
    if (showChecks(m_fields, m_checks(texts)))
        m_submit(m_logic, texts);
}
