#pragma once

#include "core/ssh/ssh_failure.h"
#include "core/ssh/user_questions.h"

#include <libssh/libssh.h>

#include <optional>

// Compares the server's host key with the one accepted before for its address and port (the known_hosts file
// set on the session). The user is asked about a server met for the first time and about a key that differs
// from the accepted one; an accepted key is remembered, and replaces the keys accepted before for that server.
class HostKeyCheck
{
public:
    HostKeyCheck(ssh_session session, const UserQuestions &questions) : m_session(session), m_questions(questions) {}

    // Nothing when the key may be trusted.
    std::optional<SshFailure> verify(const QString &address, quint16 port) const;

    // The refusal of a changed key, as the terminal shows it after "Connection Failed: ".
    static QString changedKeyRefusal(const HostKeyQuestion &question);

private:
    std::optional<HostKeyQuestion> describe(const QString &address, quint16 port) const;
    std::optional<SshFailure> askAndRemember(const HostKeyQuestion &question) const;

    ssh_session m_session;
    const UserQuestions &m_questions;
};
