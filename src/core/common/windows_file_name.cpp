/*
 * Rebuilds a path from its root, its normalised folders and its cleaned last segment, joined by
 * "\". For example "C:/a/../b?.txt" splits into four segments, loses "a" and "..", and comes back
 * as "C:\b_.txt".
 */
#include "core/common/windows_file_name.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr QChar kSeparator = u'\\';

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// A leading "\" stays as the root of the path, "\\" as the start of a network path.
QString rootOf(const QString &path)
{
    // Tested before the single separator, which would otherwise match network paths too and
    // shorten their root.
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]))
        return QStringLiteral("\\\\");
    if (!path.isEmpty() && isSeparator(path[0]))
        return QString(kSeparator);
    return {};
}

QString cleanedSegment(const QString &segment)
{
    static const QRegularExpression forbidden(QStringLiteral("[<>:\"/\\\\|?*\\x{0}-\\x{1F}]+"));
    return QString(segment).replace(forbidden, QStringLiteral("_"));
}

} // namespace

QString WindowsFileName::sanitizeWindowsFileName(const QString &path)
{
    const QString root = rootOf(path);
    QStringList segments = normalisedSegments(path.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts), !root.isEmpty());
    // Everything cancelled out, as in "a/..": a relative path becomes "." and an absolute one its
    // bare root.
    if (segments.isEmpty())
        return root.isEmpty() ? QStringLiteral(".") : root;
    QString last = segments.takeLast();
    if (!isSeparator(path.back()))
        last = cleanedSegment(last);
    const QString folder = root + segments.join(kSeparator);
    if (folder.isEmpty())
        return last;
    // The root already ends in a separator; adding another would turn "\a" into the network path
    // "\\a".
    if (folder == root)
        return root + last;
    return folder + kSeparator + last;
}

QStringList WindowsFileName::normalisedSegments(const QStringList &segments, bool absolute)
{
    QStringList kept;
    for (const QString &segment : segments) {
        if (segment == u".")
            continue;
        if (segment == u".." && kept.isEmpty() && absolute)
            continue;
        // A ".." cancels the segment before it, but not an earlier kept "..", so "../../a" stays
        // whole.
        if (segment == u".." && !kept.isEmpty() && kept.back() != u"..") {
            kept.removeLast();
            continue;
        }
        kept << segment;
    }
    return kept;
}
