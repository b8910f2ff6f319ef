#pragma once

#include <QRegularExpression>
#include <QString>

// A rule's pattern as the highlight pass runs it: case-sensitive, one line at a time, with a bound
// on the backtracking of one match, so that a pattern written badly cannot hold the UI on one line.
class HighlightPattern
{
public:
    static constexpr int kMatchLimit = 200000;

    static QRegularExpression compile(const QString &regex);
    // False for a pattern that does not compile, or one that would match the empty text everywhere
    // and so colour nothing; the pass skips both.
    static bool isUsable(const QString &regex);
};
