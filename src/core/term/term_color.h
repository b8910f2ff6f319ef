#pragma once

#include <cstdint>

// A cell colour as the remote program chose it: the default colour, a palette index (0-255) or a
// 24-bit RGB value. Packed into 32 bits so that a cell stays small.
class TermColor
{
public:
    enum class Kind : uint8_t { Default, Indexed, Rgb };

    constexpr TermColor() = default;
    static constexpr TermColor indexed(uint8_t index) { return TermColor(Kind::Indexed, index); }
    static constexpr TermColor rgb(uint32_t rgb) { return TermColor(Kind::Rgb, rgb & 0xFFFFFF); }
    static constexpr TermColor rgb(uint8_t r, uint8_t g, uint8_t b)
    {
        return rgb(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
    }
    // ARGB with alpha 0 means "no colour of its own", the convention of the highlight rules.
    static constexpr TermColor fromArgb(uint32_t argb) { return argb >> 24 ? rgb(argb) : TermColor(); }

    constexpr Kind kind() const { return Kind(m_value >> 24); }
    constexpr bool isDefault() const { return m_value == 0; }
    constexpr uint8_t index() const { return uint8_t(m_value); }
    constexpr uint32_t rgbValue() const { return m_value & 0xFFFFFF; }
    constexpr bool operator==(const TermColor &) const = default;

private:
    constexpr TermColor(Kind kind, uint32_t value) : m_value(uint32_t(kind) << 24 | value) {}
    uint32_t m_value = 0;
};
