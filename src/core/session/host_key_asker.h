#pragma once

#include "core/ssh/host_key_question.h"

#include <functional>

// Shows the user the fingerprint of a server met for the first time (the UI shows its dialog) and answers
// once whether the key is accepted.
class HostKeyAsker
{
public:
    using Answer = std::function<void(bool accepted)>;

    virtual ~HostKeyAsker() = default;
    virtual void ask(const HostKeyQuestion &question, Answer answer) = 0;
};
