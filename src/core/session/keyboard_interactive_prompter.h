#pragma once

#include "core/ssh/keyboard_interactive_request.h"

#include <QString>

#include <functional>
#include <optional>

// Asks the user one keyboard-interactive prompt (the UI shows its dialog). Answers once: the typed text, or
// nothing when the user cancelled.
class KeyboardInteractivePrompter
{
public:
    using Answer = std::function<void(std::optional<QString> text)>;

    virtual ~KeyboardInteractivePrompter() = default;
    virtual void ask(const KeyboardInteractiveRequest::Prompt &prompt, Answer answer) = 0;
};
