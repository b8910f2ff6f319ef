#pragma once

#include "core/ssh/ssh_failure.h"
#include "core/ssh/ssh_step_runner.h"
#include "core/ssh/user_questions.h"

#include <libssh/libssh.h>

#include <memory>
#include <optional>

// Logs in with the hop's own secrets only, in one fixed order: "none" (servers that let anyone in), the stored
// key, the stored password, then keyboard-interactive through the user's prompts. A method is tried only when
// the server offers it and there is something to offer; the agent and the machine's own keys are never used.
class SshAuthenticator
{
public:
    SshAuthenticator(ssh_session session, const SshStepRunner &runner, const UserQuestions &questions);

    std::optional<SshFailure> authenticate(const std::shared_ptr<ssh_key_struct> &key,
                                           const std::optional<QString> &password);

private:
    // Nothing on success, else why the method did not let us in (with Kind::Authentication when it was refused).
    std::optional<SshFailure> attempt(const std::function<int()> &step);
    std::optional<SshFailure> interpret(int code) const;
    // A method's outcome ends the login unless the server only said no.
    static bool settled(const std::optional<SshFailure> &outcome);
    std::optional<SshFailure> keyboardInteractive();
    KeyboardInteractiveRequest currentRequest() const;
    std::optional<SshFailure> refused() const;

    ssh_session m_session;
    const SshStepRunner &m_runner;
    const UserQuestions &m_questions;
};
