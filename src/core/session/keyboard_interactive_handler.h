#pragma once

#include "keyboard_interactive_prompter.h"

#include <QStringList>

#include <functional>
#include <memory>

// Answers a keyboard-interactive request one prompt after another, each through the prompter. A cancelled
// prompt is answered with empty text and the next one is still asked: the server decides what that means.
class KeyboardInteractiveHandler
{
public:
    using Answers = std::function<void(QStringList answers)>;

    // Without a prompter every prompt counts as cancelled.
    explicit KeyboardInteractiveHandler(std::shared_ptr<KeyboardInteractivePrompter> prompter);

    void answer(const KeyboardInteractiveRequest &request, Answers done) const;

private:
    struct Round;
    static void askNext(const std::shared_ptr<Round> &round);

    std::shared_ptr<KeyboardInteractivePrompter> m_prompter;
};
