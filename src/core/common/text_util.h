#pragma once

#include <QString>

class TextUtil
{
public:
    static constexpr qsizetype kLimitLength = 10;
    static constexpr QStringView kEllipsis{u"…"};

    // A text longer than the limit (in UTF-16 units) keeps its first ten units and gains "…";
    // the cut moves one unit back rather than split a surrogate pair.
    static QString limitText(const QString &text);
};
