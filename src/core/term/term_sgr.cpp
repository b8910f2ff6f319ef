/*
 * Walks a parameter list from left to right and changes the pen in place, so later parameters
 * build on or override earlier ones. Simple codes are handled in apply itself. underline and
 * extendedColor read ahead from the current index, and extendedColor returns the last index it
 * used so that the loop goes on behind it.
 */
#include "core/term/term_sgr.h"

#include <algorithm>

namespace {

void setAttr(TermCell &pen, uint16_t attr, bool on)
{
    pen.attrs = on ? uint16_t(pen.attrs | attr) : uint16_t(pen.attrs & ~attr);
}

// Values are cut to the range, not wrapped: 300 gives 255, where a plain cast would give 44.
uint8_t channel(int value)
{
    return uint8_t(std::min(std::max(value, 0), 255));
}

} // namespace

void TermSgr::apply(const VtParams &params, TermCell &pen)
{
    if (params.size() == 0) {
        pen = TermCell{};
        return;
    }
    for (int i = 0; i < params.size(); ++i) {
        // Sub-parameters belong to the code before them. Without this, the 3 of "4:3" would also
        // switch on italic.
        if (params.isSubParam(i))
            continue;
        const int p = params.at(i, 0);
        if (p >= 30 && p <= 37) {
            pen.fg = TermColor::indexed(uint8_t(p - 30));
        } else if (p >= 40 && p <= 47) {
            pen.bg = TermColor::indexed(uint8_t(p - 40));
        } else if (p >= 90 && p <= 97) {
            // The bright colours follow the first eight: 91 gives index 9.
            pen.fg = TermColor::indexed(uint8_t(p - 90 + 8));
        } else if (p >= 100 && p <= 107) {
            pen.bg = TermColor::indexed(uint8_t(p - 100 + 8));
        } else {
            switch (p) {
            case 0: pen = TermCell{}; break;
            case 1: setAttr(pen, TermCell::Bold, true); break;
            case 2: setAttr(pen, TermCell::Faint, true); break;
            case 3: setAttr(pen, TermCell::Italic, true); break;
            case 4: underline(params, i, pen); break;
            case 5:
            case 6: setAttr(pen, TermCell::Blink, true); break;
            case 7: setAttr(pen, TermCell::Inverse, true); break;
            case 8: setAttr(pen, TermCell::Invisible, true); break;
            case 9: setAttr(pen, TermCell::Strike, true); break;
            case 21:
                // Underline styles are separate bits, so the old one must go before another is
                // set.
                setAttr(pen, TermCell::UnderlineMask, false);
                setAttr(pen, TermCell::DoubleUnderline, true);
                break;
            case 22: setAttr(pen, TermCell::Bold | TermCell::Faint, false); break;
            case 23: setAttr(pen, TermCell::Italic, false); break;
            case 24: setAttr(pen, TermCell::UnderlineMask, false); break;
            case 25: setAttr(pen, TermCell::Blink, false); break;
            case 27: setAttr(pen, TermCell::Inverse, false); break;
            case 28: setAttr(pen, TermCell::Invisible, false); break;
            case 29: setAttr(pen, TermCell::Strike, false); break;
            // Without moving i, the 5 and 1 of "38;5;1" would be read again as blink and bold.
            case 38: i = extendedColor(params, i, pen.fg); break;
            case 39: pen.fg = TermColor{}; break;
            case 48: i = extendedColor(params, i, pen.bg); break;
            case 49: pen.bg = TermColor{}; break;
            default: break;
            }
        }
    }
}

void TermSgr::underline(const VtParams &params, int index, TermCell &pen)
{
    setAttr(pen, TermCell::UnderlineMask, false);
    // A bare 4 means a plain underline and "4:0" none; a style not named below also falls back to
    // plain.
    const int style = params.isSubParam(index + 1) ? params.at(index + 1, 0) : 1;
    if (style == 2)
        setAttr(pen, TermCell::DoubleUnderline, true);
    else if (style == 3)
        setAttr(pen, TermCell::CurlyUnderline, true);
    else if (style != 0)
        setAttr(pen, TermCell::Underline, true);
}

int TermSgr::extendedColor(const VtParams &params, int index, TermColor &color)
{
    if (params.isSubParam(index + 1)) {
        int last = index + 1;
        // The whole group is passed over even when its kind is unknown or it is too short, and the
        // colour then stays as it was.
        while (params.isSubParam(last + 1))
            ++last;
        const int kind = params.at(index + 1, 0);
        const int count = last - index;
        if (kind == 5 && count >= 2)
            color = TermColor::indexed(channel(params.at(index + 2, 0)));
        else if (kind == 2 && count >= 4) {
            // With five sub-parameters the first after the kind is a colour-space id.
            const int red = count >= 5 ? index + 3 : index + 2;
            color = TermColor::rgb(channel(params.at(red, 0)), channel(params.at(red + 1, 0)),
                                   channel(params.at(red + 2, 0)));
        }
        return last;
    }
    // In the semicolon form nothing marks where the colour ends, so the kind alone tells how many
    // parameters to take.
    const int kind = params.at(index + 1, 0);
    if (kind == 5 && params.size() > index + 2) {
        color = TermColor::indexed(channel(params.at(index + 2, 0)));
        return index + 2;
    }
    if (kind == 2 && params.size() > index + 4) {
        color = TermColor::rgb(channel(params.at(index + 2, 0)), channel(params.at(index + 3, 0)),
                               channel(params.at(index + 4, 0)));
        return index + 4;
    }
    // For an unknown kind or a list cut short the rest cannot be told apart from other codes, so
    // it is dropped: "38;2;10;20" returns 4, which ends the loop in apply with the colour
    // unchanged.
    return params.size();
}
