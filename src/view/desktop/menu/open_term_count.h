#pragma once

#include "core/common/observable.h"

// How many terminal sessions are open in either pane. The terminal page keeps it current; the
// side menu shows its terminal entry only while it is above 0.
class OpenTermCount
{
public:
    Observable<int> count{0};
};
