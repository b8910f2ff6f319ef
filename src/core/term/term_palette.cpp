/*
 * Keeps a 256-entry colour table in two parts: the constructor computes entries 16-255 once, and
 * setTheme overwrites only 0-15, so a theme can change later without recomputing the rest. resolve
 * reads that table for indexed colours and the theme for default ones.
 */
#include "core/term/term_palette.h"

namespace {

// xterm's colours, until a theme is set.
constexpr TermPalette::Theme DefaultTheme = {
    0xFFFFFFFF, 0x80FFFFFF, 0xFFE5E5E5, 0xFF000000,
    0xFF000000, 0xFFCD0000, 0xFF00CD00, 0xFFCDCD00, 0xFF0000EE, 0xFFCD00CD, 0xFF00CDCD, 0xFFE5E5E5,
    0xFF7F7F7F, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF5C5CFF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
    0xFF444444, 0xFF666666, 0xFFFFFFFF,
};
constexpr int FirstThemeColor = 4;

uint32_t argb(uint32_t red, uint32_t green, uint32_t blue)
{
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

uint32_t cubeLevel(int step)
{
    // Steps 0-5 give 0, 95, 135, 175, 215, 255: the first gap is wider than the others.
    return step == 0 ? 0 : uint32_t(55 + 40 * step);
}

} // namespace

TermPalette::TermPalette()
{
    for (int index = 16; index < 232; ++index) {
        // Base-6 digits, red highest: index 110 is cube 94, digits 2, 3, 4, so levels 135, 175,
        // 215.
        const int cube = index - 16;
        m_colors[size_t(index)] = argb(cubeLevel(cube / 36), cubeLevel(cube / 6 % 6), cubeLevel(cube % 6));
    }
    for (int index = 232; index < 256; ++index) {
        // From 8 at index 232 to 238 at 255.
        const uint32_t grey = uint32_t(8 + 10 * (index - 232));
        m_colors[size_t(index)] = argb(grey, grey, grey);
    }
    setTheme(DefaultTheme);
}

void TermPalette::setTheme(const Theme &theme)
{
    m_theme = theme;
    for (int index = 0; index < 16; ++index)
        m_colors[size_t(index)] = theme[size_t(FirstThemeColor + index)];
}

uint32_t TermPalette::resolve(TermColor value, bool foreground) const
{
    switch (value.kind()) {
    case TermColor::Kind::Indexed:
        return color(value.index());
    case TermColor::Kind::Rgb:
        return 0xFF000000u | value.rgbValue();
    case TermColor::Kind::Default:
        break;
    }
    return foreground ? this->foreground() : background();
}
