/*
 * Wraps fsync and rename so that callers get a Status with the system's error text. To make a
 * replacement last, flush the new file, rename it over the old one, then flush the folder that
 * holds the name.
 */
#include "platform/file_durability.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Callers read errno first: building the text may allocate, and allocation may change it.
Status failure(int error, const QString &what)
{
    return Status::failure(QStringLiteral("%1: %2").arg(what, qt_error_string(error)));
}
}

namespace FileDurability {
Status flush(QFile &file)
{
    if (::fsync(file.handle()) == 0)
        return {};
    const int error = errno;
    return failure(error, QStringLiteral("Cannot flush %1").arg(file.fileName()));
}

Status flushFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd == -1) {
        const int error = errno;
        return failure(error, QStringLiteral("Cannot open folder %1").arg(path));
    }
    // The error is saved before close, which may overwrite errno.
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error == 0)
        return {};
    return failure(error, QStringLiteral("Cannot flush folder %1").arg(path));
}

Status replace(const QString &from, const QString &to)
{
    // rename swaps the name in one step, but only within one file system; across two it fails.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    const int error = errno;
    return failure(error, QStringLiteral("Cannot rename %1 to %2").arg(from, to));
}
}
