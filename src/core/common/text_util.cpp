/*
 * Shortens texts: "abcdefghijk", 11 units long, becomes "abcdefghij…", while ten units or fewer
 * come back unchanged.
 */
#include "core/common/text_util.h"

QString TextUtil::limitText(const QString &text)
{
    if (text.size() <= kLimitLength)
        return text;
    const qsizetype cut = text[kLimitLength - 1].isHighSurrogate() ? kLimitLength - 1 : kLimitLength;
    return text.left(cut) + kEllipsis.toString();
}
