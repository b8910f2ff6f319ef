/*
 * Turns colour digits into one ARGB number: the length is checked first, then the digits are
 * shifted in from the right.
 */
#include "core/logic/highlight/color_text.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000;

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<uint32_t> ColorText::parse(const QString &text)
{
    QStringView digits(text);
    if (digits.startsWith(QLatin1Char('#')))
        digits = digits.sliced(1);
    const qsizetype count = digits.size();
    if (count != 3 && count != 6 && count != 8)
        return std::nullopt;
    uint32_t value = 0;
    for (const QChar c : digits) {
        const int digit = hexValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | uint32_t(digit);
        // Each short digit goes in twice: 0A8 is read as 0, 0, A, A, 8, 8 and gives 00AA88.
        if (count == 3)
            value = value << 4 | uint32_t(digit);
    }
    // Eight digits bring their own alpha, so 80FF0000 stays half transparent; adding kOpaque would
    // lose that.
    return count == 8 ? value : value | kOpaque;
}
