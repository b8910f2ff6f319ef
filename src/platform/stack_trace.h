#pragma once

#include <QString>

// The calling thread's stack as text, for the error log.
class StackTrace
{
public:
    // Innermost frame first, one frame a line with names demangled; `skip` drops that many
    // frames below the caller (capture itself never shows).
    static QString capture(int skip = 0);
};
