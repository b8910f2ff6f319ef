#pragma once

#include "core/session/term_status.h"

#include <QColor>
#include <QPalette>

// The colours of a session's tab by its state and the UI theme.
class TabColors
{
public:
    static QColor background(bool active, bool hovered, bool dark, const QPalette &palette);
    // A dropped session shows red whatever else holds.
    static QColor text(TermStatus status, bool active, bool dark, const QPalette &palette);
    // The close button's icon and its plate.
    static QColor closeIcon(bool dark);
    static QColor closePlate(bool dark);
    static double luminance(const QColor &color);
};
