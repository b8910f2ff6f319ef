#pragma once

#include "core/ssh/ssh_failure.h"
#include "core/ssh/ssh_hop.h"
#include "core/ssh/user_questions.h"

#include <libssh/libssh.h>

#include <atomic>
#include <functional>
#include <variant>

// One attempt from nothing to an authenticated session: options from the hop alone, the handshake (over TCP,
// or over a transport handed in by the hop before), the host-key check and the login. Every step has a
// time-out and stops as soon as the attempt is abandoned.
class SshLogin
{
public:
    static constexpr int kStepTimeoutMs = 15000;
    static constexpr qintptr kNoTransport = -1;

    SshLogin(QString knownHostsPath, const UserQuestions &questions, const std::atomic_bool &abandoned);

    // An authenticated session in non-blocking mode, owned by the caller from then on.
    std::variant<ssh_session, SshFailure> run(const SshHop &hop, qintptr transport,
                                              const std::function<void()> &transportReady) const;

private:
    std::optional<SshFailure> configure(ssh_session session, const SshHop &hop, qintptr transport) const;
    std::optional<SshFailure> handshake(ssh_session session, const SshHop &hop) const;

    QString m_knownHostsPath;
    const UserQuestions &m_questions;
    const std::atomic_bool &m_abandoned;
};
