/*
 * Expands a leading home prefix and resolves links, falling back to the typed text.
 */
#include "serial_device_name.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kHomePrefix = QStringLiteral("~/");

} // namespace

QString serialDeviceName(const QString &typed)
{
    const QString path = typed.startsWith(kHomePrefix) ? QDir::home().filePath(typed.mid(kHomePrefix.size())) : typed;
    // Empty for a path that does not exist, so a missing "~/tty" is returned unexpanded.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? typed : resolved;
}
