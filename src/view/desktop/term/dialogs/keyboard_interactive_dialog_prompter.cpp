/*
 * Turns one prompt into a started KeyboardInteractiveDialog and moves the answer callback into it,
 * parented to GlassDialog's host window.
 */
#include "view/desktop/term/dialogs/keyboard_interactive_dialog_prompter.h"

#include "view/common/glass_dialog.h"
#include "view/desktop/term/dialogs/keyboard_interactive_dialog.h"

void KeyboardInteractiveDialogPrompter::ask(const KeyboardInteractiveRequest::Prompt &prompt, Answer answer)
{
    (new KeyboardInteractiveDialog(prompt, std::move(answer), GlassDialog::hostWindow()))->start();
}
