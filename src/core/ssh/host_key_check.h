#pragma once

#include "core/ssh/ssh_failure.h"
#include "core/ssh/user_questions.h"

#include <libssh/libssh.h>

#include <optional>

// Compares the server's host key with the one accepted before for its address and port (the known_hosts file
// set on the session), asks the user about a server met for the first time and remembers an accepted key.
class HostKeyCheck
{
public:
    HostKeyCheck(ssh_session session, const UserQuestions &questions) : m_session(session), m_questions(questions) {}

    // Nothing when the key may be trusted.
    std::optional<SshFailure> verify(const QString &address, quint16 port) const;

private:
    std::optional<HostKeyQuestion> describe(const QString &address, quint16 port) const;
    std::optional<SshFailure> askAndRemember(const HostKeyQuestion &question) const;

    ssh_session m_session;
    const UserQuestions &m_questions;
};
