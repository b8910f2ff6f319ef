#pragma once

#include <cstdint>

// Cells a printable character takes: 0 for marks that join the character before, 2 for East-Asian
// wide and fullwidth characters and for emoji shown as emoji, 1 otherwise.
class CharWidth
{
public:
    // The widths of many characters in a row: the table is found once.
    class Table
    {
    public:
        Table() : m_widths(table()) {}
        int of(char32_t c) const
        {
            if (c < 0x300)
                return 1;
            if (c < TableSize)
                return m_widths[c];
            return compute(c);
        }

    private:
        const uint8_t *m_widths;
    };

    static int of(char32_t c) { return c < 0x300 ? 1 : Table().of(c); }

private:
    static int compute(char32_t c);
    // The first two planes cover nearly all text; their widths are looked up once.
    static constexpr char32_t TableSize = 0x20000;
    static const uint8_t *table();
};
