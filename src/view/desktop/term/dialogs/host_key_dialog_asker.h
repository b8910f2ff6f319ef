#pragma once

#include "core/session/host_key_asker.h"

// Asks about a new server's key in the host-key dialog, over the window in front.
class HostKeyDialogAsker : public HostKeyAsker
{
public:
    void ask(const HostKeyQuestion &question, Answer answer) override;
};
