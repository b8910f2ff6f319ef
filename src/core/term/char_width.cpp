/*
 * Works out a character's cell count from ICU's properties and caches the counts of the first
 * 0x20000 code points in a table built on first use. Zero width is tested before wide, so a
 * combining mark that is also East Asian wide still takes no cell.
 */
#include "core/term/char_width.h"

#include <unicode/uchar.h>

#include <memory>

namespace {

bool isZeroWidth(char32_t c)
{
    const auto category = u_charType(UChar32(c));
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK)
        return true;
    // Zero-width spaces and joiners, direction marks, word joiner, BOM, Hangul medial and final jamo.
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064)
        || c == 0xFEFF || (c >= 0x1160 && c <= 0x11FF);
}

} // namespace

int CharWidth::compute(char32_t c)
{
    if (isZeroWidth(c))
        return 0;
    const auto width = u_getIntPropertyValue(UChar32(c), UCHAR_EAST_ASIAN_WIDTH);
    if (width == U_EA_WIDE || width == U_EA_FULLWIDTH)
        return 2;
    return u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_PRESENTATION) ? 2 : 1;
}

const uint8_t *CharWidth::table()
{
    // A local static is initialised once, even when several threads arrive together.
    static const std::unique_ptr<uint8_t[]> widths = [] {
        auto result = std::make_unique<uint8_t[]>(TableSize);
        for (char32_t c = 0; c < TableSize; ++c)
            result[c] = uint8_t(compute(c));
        return result;
    }();
    return widths.get();
}
