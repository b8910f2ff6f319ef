#pragma once

#include <QList>

// The entries of the market's pager for page `current` of `pages`: page numbers, and 0 where the
// row shows "..." for the pages left out. The pages three either side of the current one are
// shown, the first and last pages always.
class CommandMarketPager
{
public:
    static constexpr int kGap = 0;
    static constexpr int kReach = 3;

    static QList<int> entries(int current, int pages);
};
