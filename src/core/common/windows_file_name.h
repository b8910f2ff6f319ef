#pragma once

#include <QString>

// File names that Windows accepts, built by the Windows path rules on every platform.
class WindowsFileName
{
public:
    // Normalises the path ("\" and "/" both separate) and replaces each run of characters that
    // Windows forbids in the last segment by one "_"; the folder part is left as it is, and a
    // path ending in a separator keeps its last segment unchanged.
    static QString sanitizeWindowsFileName(const QString &path);

private:
    // ".." above the root of an absolute path is dropped, above a relative one kept.
    static QStringList normalisedSegments(const QStringList &segments, bool absolute);
};
