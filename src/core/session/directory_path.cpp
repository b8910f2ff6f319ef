/*
 * Resolves a cd target to an absolute folder purely as text: resolve picks the starting folder,
 * and normalised rebuilds the path piece by piece from "/", so links on the server are not looked
 * at.
 */
#include "core/session/directory_path.h"

#include <QStringList>

namespace {

const QChar kSlash = QLatin1Char('/');
const QString kRoot = QStringLiteral("/");
const QString kUp = QStringLiteral("..");
const QString kHere = QStringLiteral(".");

QString parentOf(const QString &path)
{
    if (path == kRoot)
        return path;
    const qsizetype last = path.lastIndexOf(kSlash);
    // "/a/b" gives "/a"; "/a" has its only slash at 0 and gives "/".
    return last <= 0 ? kRoot : path.first(last);
}

// The absolute path with its empty, "." and ".." pieces resolved.
QString normalised(const QString &path)
{
    QString result = kRoot;
    for (const QString &piece : path.split(kSlash)) {
        if (piece.isEmpty() || piece == kHere)
            continue;
        if (piece == kUp) {
            result = parentOf(result);
            continue;
        }
        // Only the root already ends with a slash. "/a/./b/../c/" becomes "/a/c".
        if (!result.endsWith(kSlash))
            result += kSlash;
        result += piece;
    }
    return result;
}

} // namespace

QString DirectoryPath::resolve(const QString &base, const QString &home, const CdTarget &target)
{
    if (target.from == CdTarget::From::Home)
        return normalised(home + target.path);
    if (target.path.startsWith(kSlash))
        return normalised(target.path);
    // An empty path leads back to the base itself.
    return normalised(base + kSlash + target.path);
}
