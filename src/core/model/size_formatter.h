#pragma once

#include <QString>

// A byte count in B, KB, MB or GB.
class SizeFormatter
{
public:
    // Two decimals above bytes.
    static QString formatSize(qint64 bytes, int decimals = 2);
};
