#include "view/desktop/term/dialogs/keyboard_interactive_dialog_prompter.h"

#include "view/desktop/term/dialogs/keyboard_interactive_dialog.h"

#include <QApplication>

void KeyboardInteractiveDialogPrompter::ask(const KeyboardInteractiveRequest::Prompt &prompt, Answer answer)
{
    (new KeyboardInteractiveDialog(prompt, std::move(answer), QApplication::activeWindow()))->start();
}
