#pragma once

#include <QString>

// A size in B, KB, MB or GB. Below 1024 of the unit it is counted in it is the whole number;
// above, it is in the largest unit, up to GB, that leaves it at 1 or more, with `decimals` places.
class SizeFormatter
{
public:
    enum class Unit { Byte, Kilobyte };

    static QString formatSize(qint64 amount, int decimals = 2, Unit countedIn = Unit::Byte);
};
