#pragma once

#include "base/result.h"

#include <QtGlobal>

// Two connected stream sockets. The far end is handed to a library that owns and closes it (libssh takes it
// as its transport); the near end stays here and is read and written without waiting.
class SocketPair
{
public:
    // What read() returns once the far end has closed.
    static constexpr qint64 kClosed = -1;

    SocketPair() = default;
    SocketPair(SocketPair &&other) noexcept;
    SocketPair &operator=(SocketPair &&other) noexcept;
    SocketPair(const SocketPair &) = delete;
    SocketPair &operator=(const SocketPair &) = delete;
    ~SocketPair();

    static Result<SocketPair> create();
    static void closeHandle(qintptr handle);

    // The far end, once: the caller owns it from then on.
    qintptr takeFarEnd();
    qintptr nearEnd() const { return m_near; }
    // 0 when nothing is waiting, kClosed at the end.
    qint64 read(char *data, qint64 size);
    // How much was taken, possibly 0 while the far end is full; kClosed when it is gone.
    qint64 write(const char *data, qint64 size);

private:
    SocketPair(qintptr nearEnd, qintptr farEnd) : m_near(nearEnd), m_far(farEnd) {}
    void release();

    qintptr m_near = -1;
    qintptr m_far = -1;
};
