#pragma once

// G0/G1 designations and the shift between them; only DEC special graphics differs from ASCII.
class TermCharsets
{
public:
    void designate(int slot, bool graphics)
    {
        if (slot == 0)
            m_g0Graphics = graphics;
        else if (slot == 1)
            m_g1Graphics = graphics;
    }
    void shiftOut() { m_useG1 = true; }
    void shiftIn() { m_useG1 = false; }
    bool graphicsActive() const { return m_useG1 ? m_g1Graphics : m_g0Graphics; }

    char32_t translate(char32_t c) const
    {
        if (!graphicsActive() || c < 0x5F || c > 0x7E)
            return c;
        return Graphics[c - 0x5F];
    }

private:
    // 0x5F-0x7E: blank, diamond, checkerboard, HT FF CR LF, degree, plus-minus, NL VT, box corners
    // and lines, scan lines, less/greater-equal, pi, not-equal, pound, centred dot.
    static constexpr char32_t Graphics[32] = {
        0x00A0, 0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1, 0x2424, 0x240B,
        0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C,
        0x2524, 0x2534, 0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,
    };
    bool m_g0Graphics = false;
    bool m_g1Graphics = false;
    bool m_useG1 = false;
};
