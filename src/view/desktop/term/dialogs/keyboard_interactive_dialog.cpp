/*
 * Shows one prompt with a text field whose contents can be hidden or revealed, and reports the
 * answer through a callback. The field's echo mode is the only record of whether the text is
 * hidden; setTextHidden() changes it and the eye icon together. The finished signal ends the
 * exchange, with text on confirm and no value otherwise.
 */
#include "view/desktop/term/dialogs/keyboard_interactive_dialog.h"

#include "view/common/dialog_texts.h"
#include "view/common/material_icon.h"
#include "view/desktop/term/dialogs/password_mask_style.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr int kIconPixelSize = 20;
constexpr int kLabelSpacing = 6;

QLineEdit *makeField(const QString &prompt)
{
    auto *field = new QLineEdit;
    field->setPlaceholderText(prompt);
    field->setStyle(new PasswordMaskStyle(KeyboardInteractiveDialog::kMaskCharacter, field));
    return field;
}

} // namespace

KeyboardInteractiveDialog::KeyboardInteractiveDialog(const KeyboardInteractiveRequest::Prompt &prompt,
                                                     Answered answered, QWidget *parent)
    : QuestionDialog(prompt.text, parent), m_field(makeField(prompt.text)), m_eye(new QAction(this))
{
    auto *label = new QLabel(prompt.text);
    // The buddy ties the label to the field, so a mnemonic in the prompt would move the focus
    // there.
    label->setBuddy(m_field);
    body()->setSpacing(kLabelSpacing);
    body()->addWidget(label);
    body()->addWidget(m_field);

    m_field->addAction(m_eye, QLineEdit::TrailingPosition);
    connect(m_eye, &QAction::triggered, this, [this] { setTextHidden(!isTextHidden()); });
    // Also gives the eye its first icon, so it has to run after the field and the action exist.
    setTextHidden(true);
    setClosedByClickBeside(false);

    addButton(tr(DialogTexts::kCancel), false);
    QPushButton *confirm = addButton(tr(DialogTexts::kConfirm), true);
    confirm->setDefault(true);
    m_field->setFocus();

    connect(this, &QDialog::finished, this, [this, answered = std::move(answered)](int result) mutable {
        if (!answered)
            return;
        // Confirming an empty field yields an empty string, which differs from the nullopt of a
        // cancelled dialog.
        const std::optional<QString> answer = result == QDialog::Accepted ? std::optional(m_field->text()) : std::nullopt;
        // The callback is emptied before it is called, so a repeated finished signal stops at the
        // check above.
        std::exchange(answered, nullptr)(answer);
    });
}

bool KeyboardInteractiveDialog::isTextHidden() const
{
    return m_field->echoMode() == QLineEdit::Password;
}

void KeyboardInteractiveDialog::setTextHidden(bool hidden)
{
    m_field->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    const QColor color = palette().color(QPalette::PlaceholderText);
    // The icon shows what a click will do, not the current state: while the text is hidden it is
    // kShowIcon.
    m_eye->setIcon(MaterialIcon::icon(hidden ? kShowIcon : kHideIcon, color, kIconPixelSize));
    m_eye->setIconText(hidden ? kShowIcon : kHideIcon);
}

// QDialog rejects on Escape, so that key is accepted here and never passed to the base class.
void KeyboardInteractiveDialog::keyPressEvent(QKeyEvent *event)
{
    // Only the two buttons end the question.
    if (event->key() == Qt::Key_Escape)
        return event->accept();
    // Other keys keep the base behaviour, such as Enter pressing the default button.
    QuestionDialog::keyPressEvent(event);
}
