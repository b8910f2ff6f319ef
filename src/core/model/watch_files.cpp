/*
 * Formats a watched file's main state as one line of text.
 */
#include "core/model/watch_files.h"

QString WatchFiles::toString() const
{
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // Each arg() call fills the lowest placeholders left: the paths take %1 and %2, type %3, the
    // last call %4 to %6.
    return QStringLiteral("WatchFiles{serverPath: %1, localPath: %2, type: %3, lastModified: %4, isUploading: %5, "
                          "needsUpload: %6}")
        .arg(serverPath, localPath)
        .arg(type)
        .arg(lastModified.toString(Qt::ISODateWithMs), flag(isUploading), flag(needsUpload));
}
