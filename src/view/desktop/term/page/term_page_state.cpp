/*
 * Applies a drag of the divider to the main pane's share and keeps it within its bounds.
 */
#include "view/desktop/term/page/term_page_state.h"

#include <QtGlobal>

namespace {
constexpr double kDragFactor = 0.5;
}

void TermPageState::dragDivider(double delta, double windowWidth)
{
    // The width is a divisor below, so zero must not get past here.
    if (windowWidth <= 0)
        return;
    // From 0.5, a step of 200 in a window 1000 wide adds 0.1 and gives 0.6.
    mainRatio.set(qBound(kMinRatio, mainRatio.value() + delta / windowWidth * kDragFactor, kMaxRatio));
}
