/*
 * Moves, hands out and closes two handles, each -1 when not owned here. A handle given away leaves
 * -1 behind, so release skips it and may run again.
 */
#include "platform/socket_pair.h"

#include <utility>

SocketPair::SocketPair(SocketPair &&other) noexcept
    : m_near(std::exchange(other.m_near, -1)), m_far(std::exchange(other.m_far, -1))
{
}

SocketPair &SocketPair::operator=(SocketPair &&other) noexcept
{
    if (this == &other)
        return *this;
    // Closes the pair held so far before its handles are overwritten.
    release();
    m_near = std::exchange(other.m_near, -1);
    m_far = std::exchange(other.m_far, -1);
    return *this;
}

SocketPair::~SocketPair()
{
    release();
}

qintptr SocketPair::takeFarEnd()
{
    return std::exchange(m_far, -1);
}

void SocketPair::release()
{
    if (m_near != -1)
        closeHandle(std::exchange(m_near, -1));
    if (m_far != -1)
        closeHandle(std::exchange(m_far, -1));
}
