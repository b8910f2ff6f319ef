#pragma once

#include "core/session/keyboard_interactive_prompter.h"

// Asks one keyboard-interactive prompt in its dialog, over the window in front.
class KeyboardInteractiveDialogPrompter : public KeyboardInteractivePrompter
{
public:
    void ask(const KeyboardInteractiveRequest::Prompt &prompt, Answer answer) override;
};
