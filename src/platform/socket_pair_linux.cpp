/*
 * Creates a connected pair of local stream sockets and moves bytes through the near end without
 * waiting. Both directions share one convention: a positive count is progress, 0 means try again
 * later, and kClosed ends the exchange.
 */
#include "platform/socket_pair.h"

#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

Result<SocketPair> SocketPair::create()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == -1)
        return Result<SocketPair>::failure(qt_error_string(errno));
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return SocketPair(ends[0], ends[1]);
}

void SocketPair::closeHandle(qintptr handle)
{
    ::close(int(handle));
}

qint64 SocketPair::read(char *data, qint64 size)
{
    const ssize_t count = ::recv(int(m_near), data, size_t(size), MSG_DONTWAIT);
    // A count of 0 is the peer's end of stream, so it must not pass as "nothing yet".
    if (count > 0)
        return count;
    if (count == -1 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return 0;
    return kClosed;
}

qint64 SocketPair::write(const char *data, qint64 size)
{
    // MSG_NOSIGNAL turns a vanished peer into an error return; otherwise SIGPIPE could end the
    // process.
    const ssize_t count = ::send(int(m_near), data, size_t(size), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (count >= 0)
        return count;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return 0;
    return kClosed;
}
