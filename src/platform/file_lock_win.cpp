#include "platform/file_lock.h"

#include <windows.h>

Result<FileLock> FileLock::acquire(const QString &path, bool *heldElsewhere)
{
    // Sharing read and write lets another copy open the file and see the lock fail, rather
    // than a sharing violation that hides the reason.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failure(path, qt_error_string());
    OVERLAPPED whole = {};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
        const DWORD error = GetLastError();
        const QString reason = qt_error_string(int(error));
        CloseHandle(handle);
        if (heldElsewhere)
            *heldElsewhere = error == ERROR_LOCK_VIOLATION;
        return failure(path, reason);
    }
    // Truncate only once locked, so a second copy never empties the holder's file.
    SetEndOfFile(handle);
    return FileLock(reinterpret_cast<qintptr>(handle));
}

void FileLock::closeHandle(qintptr handle)
{
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}
