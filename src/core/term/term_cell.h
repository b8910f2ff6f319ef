#pragma once

#include "core/term/term_color.h"

#include <cstdint>

// One cell of the grid: 16 bytes. Combining marks live in the emulator's cluster pool, so the cell
// only holds an index to them.
struct TermCell
{
    enum Attr : uint16_t {
        Bold = 1 << 0,
        Faint = 1 << 1,
        Italic = 1 << 2,
        Underline = 1 << 3,
        Blink = 1 << 4,
        Inverse = 1 << 5,
        Invisible = 1 << 6,
        Strike = 1 << 7,
        Wide = 1 << 8,             // left half of a double-width character
        WideContinuation = 1 << 9, // right half: holds no character of its own
        DoubleUnderline = 1 << 10,
        CurlyUnderline = 1 << 11,
    };
    static constexpr uint16_t UnderlineMask = Underline | DoubleUnderline | CurlyUnderline;

    char32_t ch = 0;      // base code point; 0 for a cell never written or erased
    TermColor fg;
    TermColor bg;
    uint16_t attrs = 0;
    uint16_t cluster = 0; // index of the base and its combining marks in the cluster pool; 0 for none

    bool has(Attr attr) const { return attrs & attr; }
    bool isEmpty() const { return ch == 0; }
    bool isContinuation() const { return attrs & WideContinuation; }
    // 0 none, 1 single, 2 double, 3 curly
    int underlineStyle() const
    {
        if (attrs & CurlyUnderline)
            return 3;
        if (attrs & DoubleUnderline)
            return 2;
        return attrs & Underline ? 1 : 0;
    }
    int width() const { return isContinuation() ? 0 : (attrs & Wide ? 2 : 1); }
    // What is left of a wide character that lost its other half: empty, colours kept.
    void clearCharacter()
    {
        ch = 0;
        cluster = 0;
        attrs &= uint16_t(~(Wide | WideContinuation));
    }
};

static_assert(sizeof(TermCell) == 16);
