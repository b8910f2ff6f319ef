/*
 * Passes a lock handle between owners and ends it, with -1 standing for no lock. Giving a handle
 * away leaves -1 behind, so one handle is closed only once.
 */
#include "platform/file_lock.h"

#include <utility>

FileLock::FileLock(FileLock &&other) noexcept : m_handle(std::exchange(other.m_handle, -1)) {}

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    if (this == &other)
        return *this;
    // The lock held so far ends here; overwriting the handle would leak it.
    release();
    m_handle = std::exchange(other.m_handle, -1);
    return *this;
}

FileLock::~FileLock()
{
    release();
}

bool FileLock::isHeld() const
{
    return m_handle != -1;
}

void FileLock::release()
{
    if (!isHeld())
        return;
    closeHandle(std::exchange(m_handle, -1));
}

Result<FileLock> FileLock::failure(const QString &path, const QString &reason)
{
    return Result<FileLock>::failure(QStringLiteral("Cannot lock %1: %2").arg(path, reason));
}
