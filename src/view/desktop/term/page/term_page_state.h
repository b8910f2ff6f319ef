#pragma once

#include "core/common/observable.h"

// The terminal page's own state: how the row is shared between the two panes. It lives with
// the page, so every new page starts even.
class TermPageState
{
public:
    static constexpr double kMinRatio = 0.3;
    static constexpr double kMaxRatio = 0.7;

    Observable<double> mainRatio{0.5};

    double splitRatio() const { return 1 - mainRatio.value(); }
    // A drag of the divider moves half as far as the pointer, measured in window widths.
    void dragDivider(double delta, double windowWidth);
    // The layout stretch of a share.
    static int flex(double ratio) { return int(ratio * 100); }
};
