/*
 * Checks that a list edit tells its subscribers exactly once, and only after the content has
 * changed. Edits that leave the content equal notify too.
 */
#include "core/common/observable_list.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {
TEST(ObservableListTest, EveryKindOfChangeNotifiesOnce)
{
    using List = ObservableList<QString>;
    // The steps share one list and run in order, so each expected content builds on the row
    // before: removeAt(2) on z, x, b, c gives z, x, c. Moving a row changes what the later ones
    // must expect.
    const struct
    {
        const char *name;
        std::function<void(List &)> edit;
        QStringList after;
    } steps[] = {
        {"assign", [](List &l) { l.assign({"a", "b"}); }, {"a", "b"}},
        {"assign an equal list", [](List &l) { l.assign({"a", "b"}); }, {"a", "b"}},
        {"append", [](List &l) { l.append("c"); }, {"a", "b", "c"}},
        {"insert", [](List &l) { l.insert(1, "x"); }, {"a", "x", "b", "c"}},
        {"replace", [](List &l) { l.replace(0, "z"); }, {"z", "x", "b", "c"}},
        {"remove", [](List &l) { l.removeAt(2); }, {"z", "x", "c"}},
        {"refresh", [](List &l) { l.refresh(); }, {"z", "x", "c"}},
        {"clear", [](List &l) { l.clear(); }, {}},
        {"clear an empty list", [](List &l) { l.clear(); }, {}},
    };
    List list;
    int notifications = 0;
    list.subscribe([&] { ++notifications; });
    for (const auto &step : steps) {
        const int before = notifications;
        step.edit(list);
        EXPECT_EQ(notifications - before, 1) << step.name;
        EXPECT_EQ(list.value(), step.after) << step.name;
    }
}

TEST(ObservableListTest, ObserversSeeTheNewContent)
{
    ObservableList<int> list;
    QList<int> seen;
    // Reads the list from inside the callback; a notification sent before the change would leave
    // this empty.
    list.subscribe([&] { seen = list.value(); });
    list.append(4);
    EXPECT_EQ(seen, QList<int>({4}));
}
}
