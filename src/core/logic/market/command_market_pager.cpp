/*
 * Lists the pager's entries from left to right: page 6 of 12 gives 1, 0, 3 to 9, 0, 12.
 */
#include "core/logic/market/command_market_pager.h"

#include <algorithm>

QList<int> CommandMarketPager::entries(int current, int pages)
{
    QList<int> shown;
    if (current > kReach + 1) {
        shown.append(1);
        // At page 5 the window starts at 2, so no gap follows page 1.
        if (current > kReach + 2)
            shown.append(kGap);
    }
    for (int page = std::max(1, current - kReach); page <= std::min(pages, current + kReach); ++page)
        shown.append(page);
    if (current < pages - kReach) {
        if (current < pages - kReach - 1)
            shown.append(kGap);
        shown.append(pages);
    }
    return shown;
}
