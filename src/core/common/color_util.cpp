/*
 * Works in HSL so that hue and saturation survive; lightness is clamped, so 0.8 times 1.5 gives
 * 1.0, white.
 */
#include "core/common/color_util.h"

#include <algorithm>

QColor ColorUtil::adjustColorBrightness(const QColor &color, double factor)
{
    const QColor hsl = color.toHsl();
    const float lightness = std::clamp(static_cast<float>(hsl.lightnessF() * factor), 0.0f, 1.0f);
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness, hsl.alphaF()).toRgb();
}
