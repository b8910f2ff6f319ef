#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// The round colour mark of a host group.
class GroupDot
{
public:
    // From the group's colour text; invalid when the text is not hexadecimal. Without
    // `withAlpha` only the red, green and blue digits count and the dot is opaque.
    static QColor colorOf(const QString &text, bool withAlpha);
    // A dot of `size` logical pixels at the screen's pixel ratio.
    static QPixmap pixmap(const QColor &color, int size);
};
