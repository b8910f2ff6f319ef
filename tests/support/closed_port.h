#pragma once

#include <QtGlobal>

// A loopback port held by a socket that is bound but never listens: a connection to it is refused, and no
// other process can listen on it meanwhile, as it could on a port a test only closed.
class ClosedPort
{
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort &) = delete;
    ClosedPort &operator=(const ClosedPort &) = delete;

    quint16 port() const { return m_port; }

private:
    int m_socket = -1;
    quint16 m_port = 0;
};
