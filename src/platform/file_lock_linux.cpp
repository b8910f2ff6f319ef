/*
 * Takes the lock with flock on a descriptor opened for it, which the returned FileLock then owns.
 */
#include "platform/file_lock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

Result<FileLock> FileLock::acquire(const QString &path, bool *heldElsewhere)
{
    const QByteArray native = QFile::encodeName(path);
    // O_CLOEXEC keeps a started program from inheriting the descriptor, and with it the lock.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd == -1)
        return failure(path, qt_error_string(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) == -1) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        if (heldElsewhere)
            *heldElsewhere = error == EWOULDBLOCK;
        return failure(path, qt_error_string(error));
    }
    return FileLock(fd);
}

void FileLock::closeHandle(qintptr handle)
{
    ::close(int(handle));
}
