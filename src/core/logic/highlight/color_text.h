#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// A colour typed as text: an optional "#", then 3, 6 or 8 hexadecimal digits of either case. Three
// digits stand for six (F53 is FF5533), six are red, green and blue at full opacity, eight are
// alpha, red, green and blue.
class ColorText
{
public:
    // ARGB; empty for any other text.
    static std::optional<uint32_t> parse(const QString &text);
};
