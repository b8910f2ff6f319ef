#include "platform/file_durability.h"

#include <QFile>

#include <io.h>
#include <windows.h>

namespace {
// Callers read GetLastError first: building the text may allocate, and allocation may change it.
Status failure(DWORD error, const QString &what)
{
    SetLastError(error);
    return Status::failure(QStringLiteral("%1: %2").arg(what, qt_error_string()));
}
}

namespace FileDurability {
Status flush(QFile &file)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (FlushFileBuffers(handle))
        return {};
    const DWORD error = GetLastError();
    return failure(error, QStringLiteral("Cannot flush %1").arg(file.fileName()));
}

// NTFS journals its folder entries, and MoveFileEx below writes through.
Status flushFolder(const QString &)
{
    return {};
}

Status replace(const QString &from, const QString &to)
{
    const auto native = [](const QString &path) { return reinterpret_cast<const wchar_t *>(path.utf16()); };
    if (MoveFileExW(native(from), native(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    const DWORD error = GetLastError();
    return failure(error, QStringLiteral("Cannot rename %1 to %2").arg(from, to));
}
}
