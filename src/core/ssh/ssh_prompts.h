#pragma once

#include "core/ssh/host_key_question.h"
#include "core/ssh/keyboard_interactive_request.h"

#include <QStringList>

#include <functional>

// The questions a connection asks the user. Both run on the thread that owns the connection and may answer
// later (after a dialog); an absent hook refuses every new host key and answers every prompt with nothing.
struct SshPrompts
{
    using HostKeyHook = std::function<void(const HostKeyQuestion &question, std::function<void(bool accepted)> answer)>;
    using KeyboardInteractiveHook =
        std::function<void(const KeyboardInteractiveRequest &request, std::function<void(QStringList answers)> answer)>;

    HostKeyHook askHostKey;
    KeyboardInteractiveHook answerKeyboardInteractive;
};
