#pragma once

#include "core/term/term_color.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The 256 palette colours and the theme's special colours, all ARGB. A theme sets the first 16
// entries; 16-231 are the 6x6x6 colour cube and 232-255 the grey ramp.
class TermPalette
{
public:
    static constexpr int ThemeSize = 23;
    // cursor, selection, foreground, background, entries 0-15, match background,
    // current match background, match foreground
    using Theme = std::array<uint32_t, ThemeSize>;

    TermPalette();
    void setTheme(const Theme &theme);

    uint32_t color(int index) const { return m_colors[size_t(index)]; }
    uint32_t cursor() const { return m_theme[0]; }
    uint32_t selection() const { return m_theme[1]; }
    uint32_t foreground() const { return m_theme[2]; }
    uint32_t background() const { return m_theme[3]; }
    uint32_t matchBackground() const { return m_theme[20]; }
    uint32_t currentMatchBackground() const { return m_theme[21]; }
    uint32_t matchForeground() const { return m_theme[22]; }
    uint32_t resolve(TermColor value, bool foreground) const;

private:
    Theme m_theme;
    std::array<uint32_t, 256> m_colors;
};
