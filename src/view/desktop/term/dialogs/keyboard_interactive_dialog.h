#pragma once

#include "core/ssh/keyboard_interactive_request.h"
#include "view/desktop/term/dialogs/question_dialog.h"

#include <QLatin1StringView>

#include <functional>
#include <optional>

class QAction;
class QLineEdit;

// Asks the user for the answer to one keyboard-interactive prompt. The text starts hidden
// whatever the server's echo flag says; the eye at the end of the field shows it. "确定"
// answers with the text; "取消", or closing the window, answers nothing, which the server
// then gets as empty text. Neither Escape nor a click outside dismisses it.
class KeyboardInteractiveDialog : public QuestionDialog
{
    Q_OBJECT
public:
    // Icons of the eye button: the open eye while the text is hidden.
    static constexpr QLatin1StringView kShowIcon{"visibility"};
    static constexpr QLatin1StringView kHideIcon{"visibility_off"};
    static constexpr QChar kMaskCharacter{0x2022};

    using Answered = std::function<void(std::optional<QString> answer)>;

    // `answered` is called once, when the dialog closes.
    KeyboardInteractiveDialog(const KeyboardInteractiveRequest::Prompt &prompt, Answered answered,
                              QWidget *parent = nullptr);

    bool isTextHidden() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setTextHidden(bool hidden);

    QLineEdit *m_field;
    QAction *m_eye;
};
