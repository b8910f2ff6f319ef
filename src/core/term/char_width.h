#pragma once

#include <cstdint>

// Cells a printable character takes: 0 for marks that join the character before, 2 for East-Asian
// wide and fullwidth characters and for emoji shown as emoji, 1 otherwise.
class CharWidth
{
public:
    static int of(char32_t c)
    {
        if (c < 0x300)
            return 1;
        if (c < TableSize)
            return table()[c];
        return compute(c);
    }

private:
    static int compute(char32_t c);
    // The first two planes cover nearly all text; their widths are looked up once.
    static constexpr char32_t TableSize = 0x20000;
    static const uint8_t *table();
};
