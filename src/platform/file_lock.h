#pragma once

#include "base/result.h"

#include <QString>

// An exclusive lock on a whole file, taken without waiting. The file is created or truncated
// to empty and is never deleted: removing it would let another process lock a fresh file
// while this one still holds the old one.
class FileLock
{
public:
    FileLock() = default;
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    ~FileLock();

    // Fails at once, with the operating system's reason, when another process holds it; then
    // heldElsewhere (when given) is set, to tell that apart from a file that cannot be opened.
    static Result<FileLock> acquire(const QString &path, bool *heldElsewhere = nullptr);

    bool isHeld() const;
    void release();

private:
    explicit FileLock(qintptr handle) : m_handle(handle) {}
    static Result<FileLock> failure(const QString &path, const QString &reason);
    // Closing the handle is what releases the lock; the file itself stays.
    static void closeHandle(qintptr handle);

    qintptr m_handle = -1;
};
