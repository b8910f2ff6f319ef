#pragma once

#include <libssh/libssh.h>

// Switches the session to blocking calls for one short exchange (a channel request, an SFTP open or listing)
// and back to the non-blocking mode that the service loop runs in.
class BlockingScope
{
public:
    explicit BlockingScope(ssh_session session) : m_session(session) { ssh_set_blocking(m_session, 1); }
    ~BlockingScope() { ssh_set_blocking(m_session, 0); }
    BlockingScope(const BlockingScope &) = delete;
    BlockingScope &operator=(const BlockingScope &) = delete;

private:
    ssh_session m_session;
};
