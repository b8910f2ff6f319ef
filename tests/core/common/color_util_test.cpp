/*
 * Runs a table of colours through the brightness helper and compares whole ARGB values, so a lost
 * alpha fails as surely as a wrong shade.
 */
#include "core/common/color_util.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorUtil, ScalesLightnessAndKeepsAlpha)
{
    // Pure red has HSL lightness 0.5; times 1.6 that is 0.8, which is FF9999.
    const struct
    {
        QRgb color;
        double factor;
        QRgb expected;
    } cases[] = {
        {0xFFFFFFFF, 1.5, 0xFFFFFFFF},
        {0x80123456, 0.0, 0x80000000},
        {0xFF2B64F6, 0.0, 0xFF000000},
        {0xFF333333, 2.0, 0xFF666666},
        {0xFFFF0000, 1.6, 0xFFFF9999},
        {0x42336699, 1.0, 0x42336699},
        {0xFF000000, 3.0, 0xFF000000},
    };
    for (const auto &c : cases) {
        const QColor adjusted = ColorUtil::adjustColorBrightness(QColor::fromRgba(c.color), c.factor);
        EXPECT_EQ(adjusted.rgba(), c.expected) << std::hex << c.color << " x" << c.factor << " gave " << adjusted.rgba();
    }
}

} // namespace
