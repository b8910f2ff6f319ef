#pragma once

#include <QString>

#include <optional>

// The integer a user typed for a "number" setting: decimal digits with an optional sign, or
// hexadecimal after "0x", white space around it ignored. Anything else is no number.
class ConfigNumber
{
public:
    static std::optional<qint64> parse(const QString &text);
};
