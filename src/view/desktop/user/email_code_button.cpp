/*
 * Joins a push button to an EmailCodeButtonState: a click passes on the e-mail field's text as it
 * is at that moment, and each change of the state is copied back to the label and the enabled
 * flag.
 */
#include "view/desktop/user/email_code_button.h"

#include "view/desktop/user/account_field.h"

namespace {
constexpr int kWidth = 120;
}

EmailCodeButton::EmailCodeButton(AccountField &email, std::unique_ptr<EmailCodeButtonState::Clock> clock,
                                 QWidget *parent)
    : QPushButton(parent), m_state(std::move(clock))
{
    setMinimumWidth(kWidth);
    setMinimumHeight(AccountField::kHeight);
    // The field is held by reference, so it must live as long as the button can be clicked.
    connect(this, &QPushButton::clicked, this, [this, &email] { m_state.press(email.text()); });
    connect(&m_state, &EmailCodeButtonState::changed, this, &EmailCodeButton::follow);
    // The state has sent no change yet, so the first label is fetched here.
    follow();
}

void EmailCodeButton::follow()
{
    setText(m_state.label());
    setEnabled(m_state.isEnabled());
}
