#pragma once

#include <QString>

// Where one entered cd goes, before it is resolved against the session's folders.
struct CdTarget
{
    enum class From { Current, Home };

    From from = From::Current;
    // From Current: the argument, absolute or relative. From Home: what follows the "~", empty or
    // starting with "/".
    QString path;

    bool operator==(const CdTarget &) const = default;
};
