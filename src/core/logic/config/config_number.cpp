/*
 * Turns typed text into a signed 64-bit integer by taking off the sign and the hex prefix first
 * and converting only the bare digits.
 */
#include "core/logic/config/config_number.h"

std::optional<qint64> ConfigNumber::parse(const QString &text)
{
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    }
    // QString::toLongLong would take its own sign and white space inside the digits.
    for (const QChar c : digits) {
        // isDigit also accepts the digits of other scripts, hence the ASCII limit.
        if (!(c.isDigit() || (base == 16 && QStringLiteral("abcdefABCDEF").contains(c))) || c.unicode() > 0x7F)
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, base);
    // Empty text, a lone "-" or "0x", and an overflow all end here.
    if (!ok)
        return std::nullopt;
    // "-0x1F" arrives as 31 and returns -31.
    return negative ? -value : value;
}
