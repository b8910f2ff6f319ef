#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>

// One terminal colour theme: 23 ARGB colours in a fixed order.
struct TermThemeColors
{
    static constexpr std::size_t kCount = 23;
    static constexpr std::size_t kPaletteSize = 16;

    std::array<quint32, kCount> colors;

    constexpr quint32 cursor() const { return colors[0]; }
    constexpr quint32 selection() const { return colors[1]; }
    constexpr quint32 foreground() const { return colors[2]; }
    constexpr quint32 background() const { return colors[3]; }
    // Entries 0 to 15: the normal colours, then the bright ones.
    constexpr quint32 palette(std::size_t index) const { return colors[4 + index]; }
    constexpr quint32 matchBackground() const { return colors[20]; }
    constexpr quint32 currentMatchBackground() const { return colors[21]; }
    constexpr quint32 matchForeground() const { return colors[22]; }

    bool operator==(const TermThemeColors &) const = default;
};
