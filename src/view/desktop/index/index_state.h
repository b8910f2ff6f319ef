#pragma once

#include "core/common/observable.h"

#include <QString>

// What the route page shows and how wide its side menu is.
class IndexState
{
public:
    static constexpr char kHostsRoute[] = "/hosts";
    static constexpr char kLoginRoute[] = "/login";
    static constexpr double kMenuWidth = 220;

    // The route last asked for, also one that no page has.
    Observable<QString> route{QString::fromLatin1(kHostsRoute)};
    // Logical pixels; 0 hides the menu.
    Observable<double> menuWidth{kMenuWidth};
};
