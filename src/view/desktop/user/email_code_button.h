#pragma once

#include "view/desktop/user/email_code_button_state.h"

#include <QPushButton>

class AccountField;

// The e-mail code button beside a code field: sends the code to the text of its e-mail field
// and shows its state's label.
class EmailCodeButton : public QPushButton
{
    Q_OBJECT
public:
    EmailCodeButton(AccountField &email, std::unique_ptr<EmailCodeButtonState::Clock> clock = {},
                    QWidget *parent = nullptr);

    EmailCodeButtonState &state() { return m_state; }

private:
    void follow();

    EmailCodeButtonState m_state;
};
