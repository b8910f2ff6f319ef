#pragma once

#include <QColor>

class ColorUtil
{
public:
    // Scales the HSL lightness by `factor` (below 1 darkens, above 1 lightens), keeping alpha.
    static QColor adjustColorBrightness(const QColor &color, double factor);
};
