#pragma once

#include "base/result.h"
#include "core/ssh/step_deadline.h"

#include <libssh/libssh.h>

#include <functional>

// One request to the connection itself (tcpip-forward or its cancel), repeated each round of the service loop
// until the server has answered, or given up when it has not answered in time. libssh keeps one such request
// at a time per session, so the worker runs them in turn.
class GlobalRequest
{
public:
    // The libssh call; SSH_AGAIN while the answer has not arrived.
    using Call = std::function<int()>;
    using Done = std::function<void(Status outcome)>;

    GlobalRequest(Call call, Done done) : m_call(std::move(call)), m_done(std::move(done)) {}

    // True once the outcome has been reported.
    bool advance(ssh_session session);
    void fail(const QString &reason);

private:
    Call m_call;
    Done m_done;
    StepDeadline m_deadline;
};
